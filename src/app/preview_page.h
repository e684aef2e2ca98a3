#pragma once

// The preview page on disk: its lines, the safe replacement of its file, and where the file lives.

#include <stdexcept>

#include <QByteArray>
#include <QString>
#include <QStringList>

// The lines of the preview page and the file they are saved to. A page is a bare body element in
// the background colour, with or without the markup as its one line of content.
class PreviewPage {
 public:
  const QStringList& lines() const { return lines_; }

  // The page of the background alone: one line.
  void setBackgroundPage(const QString& background);
  // The page of the markup on the background: three lines, the markup as one of them even when
  // it holds line breaks.
  void setMarkupPage(const QString& background, const QString& markup);

  // The file's bytes: every line in UTF-8, each followed by CR LF, with no byte-order mark.
  QByteArray toBytes() const;

  // Replaces the file at `path` (an absolute path) with the page. The page is written to a new
  // file beside it and renamed into place, so the file holds either the old page or the new one,
  // never a part.
  //
  // The path is another user's to take over when the folder is shared, so only a regular file of
  // this user's own, in a folder of this user's own, is replaced: a link (even a dangling one), a
  // folder, a device, a FIFO, a socket or another user's file at the path, or a folder that is
  // another user's, is refused and left as it is. Links to the folder or above it are followed,
  // and the folder they lead to is checked. A missing folder is created private (mode 0700), with
  // any missing folders above it; a link to a missing folder is refused, nothing made where it
  // points.
  //
  // The page always gets the mode of a new file (0644 under the usual umask), never the mode of
  // what stood at its name: a hard link there to a set-user-ID program must not make the page one.
  //
  // Throws PreviewSaveError "Cannot create file <path>: <reason>" when the path is refused or the
  // new file cannot be made, and "Cannot write file <path>: <reason>" when writing it or putting
  // it in place fails; the reason is the system's text for the error, such as "No space left on
  // device", or why a check refused the path.
  void saveToFile(const QString& path) const;

 private:
  QStringList lines_;
};

class PreviewSaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the preview page lives: tamrela-test.htm in the user's cache folder, $XDG_CACHE_HOME when
// that is an absolute path, otherwise ~/.cache (a relative one is invalid and ignored).
QString previewFilePath();
