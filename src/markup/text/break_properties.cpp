#include "markup/text/break_properties.h"

#include <unicode/umutablecptrie.h>
#include <unicode/uset.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace tamrela::grapheme {

const ShortPropertyTable& ShortCodePointProperties() {
  static const ShortPropertyTable table = [] {
    ShortPropertyTable properties{};
    for (UChar32 cp = 0; cp < 0x800; ++cp) {
      properties[static_cast<std::size_t>(cp)] =
          static_cast<std::uint8_t>(u_getIntPropertyValue(cp, UCHAR_GRAPHEME_CLUSTER_BREAK));
    }
    return properties;
  }();
  return table;
}

// The break property of every code point, and a flag for the pictographs that emoji sequences
// join, in one of ICU's code point tries, built once: a look-up there is a few instructions,
// where ICU's property functions take a call each.

struct TrieClose {
  void operator()(UCPTrie* trie) const { ucptrie_close(trie); }
};

const UCPTrie& CodePointProperties() {
  static const std::unique_ptr<UCPTrie, TrieClose> trie = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UCPMap* breaks = u_getIntPropertyMap(UCHAR_GRAPHEME_CLUSTER_BREAK, &status);
    icu::LocalUMutableCPTriePointer building(umutablecptrie_fromUCPMap(breaks, &status));
    const USet* pictographs = u_getBinaryPropertySet(UCHAR_EXTENDED_PICTOGRAPHIC, &status);
    const int32_t items = U_SUCCESS(status) ? uset_getItemCount(pictographs) : 0;
    for (int32_t item = 0; item < items && U_SUCCESS(status); ++item) {
      UChar32 first = 0;
      UChar32 last = -1;
      if (uset_getItem(pictographs, item, &first, &last, nullptr, 0, &status) != 0) continue;
      for (UChar32 cp = first; cp <= last; ++cp) {
        umutablecptrie_set(building.getAlias(), cp,
                           umutablecptrie_get(building.getAlias(), cp) | kPictographic, &status);
      }
    }
    UCPTrie* built = umutablecptrie_buildImmutable(building.getAlias(), UCPTRIE_TYPE_FAST,
                                                   UCPTRIE_VALUE_BITS_8, &status);
    if (U_FAILURE(status)) {
      ucptrie_close(built);
      throw std::runtime_error(std::string("cannot read the character properties: ") +
                               u_errorName(status));
    }
    return std::unique_ptr<UCPTrie, TrieClose>(built);
  }();
  return *trie;
}

}  // namespace tamrela::grapheme
