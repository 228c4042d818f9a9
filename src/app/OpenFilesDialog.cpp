#include "app/OpenFilesDialog.h"

#include <QMessageBox>
#include <QUrl>

#include "app/CdShelf.h"

namespace orve {

OpenFilesDialog::OpenFilesDialog(const QString& filter, QWidget* parent)
    : QFileDialog(parent), shelf_(new CdShelf(this)) {
  setFileMode(QFileDialog::ExistingFiles);
  setOption(QFileDialog::DontUseNativeDialog);
  setFilter(this->filter() | QDir::Hidden);
  setNameFilter(filter);
  if (const QString place = shelf_->Place(); !place.isEmpty()) {
    setSidebarUrls(sidebarUrls() << QUrl::fromLocalFile(place));
  }
  connect(shelf_, &CdShelf::ImageOpened, this, [this](const QString& folder) { setDirectory(folder); });
  connect(shelf_, &CdShelf::ImageFailed, this, &OpenFilesDialog::ShowImageFailure);
  connect(this, &QFileDialog::filesSelected, this, [this](const QStringList& files) {
    QStringList paths;
    paths.reserve(files.size());
    for (const QString& f : files) paths.append(shelf_->TrackOf(f));
    emit Chosen(paths);
  });
}

void OpenFilesDialog::showEvent(QShowEvent* event) {
  // A disc may have gone in or out since the dialog was last open.
  shelf_->RefreshDrives();
  QFileDialog::showEvent(event);
}

void OpenFilesDialog::accept() {
  // A disc image is a folder of its tracks here, not a file to add.
  for (const QString& f : selectedFiles()) {
    if (CdShelf::IsDiscImage(f) && QFileInfo(f).isFile()) {
      shelf_->OpenImage(f);
      return;
    }
  }
  QFileDialog::accept();
}

void OpenFilesDialog::ShowImageFailure(const QString& image, const QString& reason) {
  // Over the dialog, which stays open for another choice.
  auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                              QStringLiteral("Образ диска «%1» не открывается как аудио-CD:\n%2")
                                  .arg(QFileInfo(image).fileName(), reason),
                              QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

}  // namespace orve
