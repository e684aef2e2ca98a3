#include "cli/markup_refusal.h"

#include <algorithm>
#include <optional>

#include "cli/message_text.h"
#include "markup/writing/markup_in_text.h"

namespace tamrela::cli {

std::string MarkupRefusal(const LineRules& rules, std::string_view text, std::size_t offset) {
  if (const DestinationInfo* destination = rules.destination;
      destination != nullptr && !destination->endsBlock.empty()) {
    if (const std::size_t at = text.find(destination->endsBlock); at != std::string_view::npos) {
      return "text holds " + Quoted(destination->endsBlock) + " at byte offset " +
             std::to_string(offset + at) + ", which would end " + std::string(destination->name) +
             "'s block early";
    }
  }
  if (!rules.refuseMarkup) return {};
  const std::optional<MarkupInText> markup = FindUnescapableMarkup(rules.format.format, text);
  if (!markup) return {};
  return "text holds " + Quoted(markup->form) + " at byte offset " +
         std::to_string(offset + markup->offset) + ", which " +
         std::string(InfoOf(rules.format.format).name) +
         " reads as markup and cannot escape (--escape)";
}

std::string RefusalSearch::Search(std::string_view piece, std::size_t offset) {
  if (!rules_.refuseMarkup) return {};
  std::string seam = tail_;
  seam.append(piece.substr(0, kSeamBytes));
  std::string refusal = MarkupRefusal(rules_, seam, offset - tail_.size());
  if (refusal.empty()) refusal = MarkupRefusal(rules_, piece, offset);
  tail_.append(piece.substr(piece.size() - std::min(piece.size(), kSeamBytes)));
  tail_.erase(0, tail_.size() - std::min(tail_.size(), kSeamBytes));
  return refusal;
}

}  // namespace tamrela::cli
