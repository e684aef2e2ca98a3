#pragma once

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

  // Replaces the file at `path` with the page, creating its folder when missing. The new page is
  // written beside the file and renamed into place, so the file holds either the old page or the
  // new one, never a part. Throws std::runtime_error "Cannot create file <path>" on failure.
  void saveToFile(const QString& path) const;

 private:
  QStringList lines_;
};

// Where the preview page lives: tamrela-test.htm in the user's cache folder.
QString previewFilePath();
