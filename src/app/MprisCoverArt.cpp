#include "app/MprisCoverArt.h"

#include <unistd.h>

#include <QFile>
#include <QMetaObject>
#include <QSaveFile>
#include <QUrl>
#include <mutex>
#include <thread>

#include "app/RuntimeFolder.h"
#include "audio/CoverArt.h"

namespace orve {

// What a reading thread shares with the object that asked: the object may
// be gone (the program ending) when a slow file has been read.
struct MprisCoverArt::Shared {
  std::mutex mutex;
  MprisCoverArt* receiver = nullptr;
};

namespace {

// Writes the cover of `path`; the file's name, or empty.
QString WriteCover(const QString& path, quint64 serial) {
  const std::optional<audio::Picture> picture = audio::ReadCoverArt(QFile::encodeName(path).toStdString());
  const QString folder = RuntimeFolder();
  if (!picture || folder.isEmpty()) return {};
  const QString file = QStringLiteral("%1/orve-%2-cover-%3.%4")
                           .arg(folder)
                           .arg(::getpid())
                           .arg(serial)
                           .arg(QString::fromStdString(picture->extension));
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(picture->data.data(), static_cast<qint64>(picture->data.size())) != static_cast<qint64>(picture->data.size()) ||
      !out.commit()) {
    qWarning("orve: the cover picture could not be written to %s: %s", qUtf8Printable(file), qUtf8Printable(out.errorString()));
    return {};
  }
  return file;
}

}  // namespace

MprisCoverArt::MprisCoverArt(QObject* parent) : QObject(parent), shared_(std::make_shared<Shared>()) {
  shared_->receiver = this;
}

MprisCoverArt::~MprisCoverArt() {
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->receiver = nullptr;
  }
  RemoveFile();
}

QString MprisCoverArt::UrlFor(const QString& track, const QString& path) {
  if (track != track_) {
    track_ = track;
    RemoveFile();
    const quint64 serial = ++serial_;
    // Detached: a file on a stalled mount must not hold up the program's end.
    std::thread([shared = shared_, path, serial] {
      const QString file = WriteCover(path, serial);
      if (file.isEmpty()) return;
      const std::lock_guard lock(shared->mutex);
      if (shared->receiver == nullptr) {
        QFile::remove(file);
        return;
      }
      QMetaObject::invokeMethod(shared->receiver, [receiver = shared->receiver, serial, file] { receiver->Take(serial, file); },
                                Qt::QueuedConnection);
    }).detach();
  }
  return file_.isEmpty() ? QString() : QUrl::fromLocalFile(file_).toString(QUrl::FullyEncoded);
}

void MprisCoverArt::Take(quint64 serial, const QString& file) {
  if (serial != serial_) {  // an entry that has gone by
    QFile::remove(file);
    return;
  }
  file_ = file;
  emit Ready();
}

void MprisCoverArt::RemoveFile() {
  if (file_.isEmpty()) return;
  QFile::remove(file_);
  file_.clear();
}

}  // namespace orve
