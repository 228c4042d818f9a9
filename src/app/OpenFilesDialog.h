#pragma once
// The main window's open dialog: Qt's own file dialog (it matches the
// patterns in any letter case and lists hidden files) with an "Audio CD"
// place in its sidebar. Choosing a disc image opens it like a folder of its
// tracks; a track chosen there is given as its own path (CdShelf.h).

#include <QFileDialog>

namespace orve {

class CdShelf;

class OpenFilesDialog : public QFileDialog {
  Q_OBJECT
 public:
  OpenFilesDialog(const QString& filter, QWidget* parent);

  CdShelf* Shelf() const { return shelf_; }

 signals:
  // The files chosen, in the dialog's order; CD tracks as their paths.
  void Chosen(const QStringList& paths);

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowImageFailure(const QString& image, const QString& reason);

  CdShelf* shelf_;
};

}  // namespace orve
