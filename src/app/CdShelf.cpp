#include "app/CdShelf.h"

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>
#include <cerrno>
#include <climits>
#include <mutex>
#include <thread>

#include "app/RuntimeFolder.h"
#include "audio/CdDisc.h"
#include "audio/CdTrackPath.h"

namespace orve {

// What a reading thread shares with the shelf that asked: the shelf may be
// gone (the program ending) when a slow drive answers.
struct CdShelf::Shared {
  std::mutex mutex;
  CdShelf* receiver = nullptr;
};

namespace {

// "TrackNN.cda"
QString TrackFileName(int track) {
  return QString::fromStdString(audio::CdTrackPathOf(std::string(), track)).mid(1);
}

// Why a disc was not read, in the user's words.
QString ProblemText(audio::CdProblem problem) {
  using P = audio::CdProblem;
  switch (problem) {
    case P::kMissing: return QStringLiteral("файл не найден");
    case P::kNotADisc: return QStringLiteral("это не образ диска (.cue, .toc, .nrg)");
    case P::kUnreadable: return QStringLiteral("образ не читается, или рядом нет его файла .bin с тем же именем");
    case P::kNoTracks: return QStringLiteral("на диске нет дорожек");
    case P::kNoAudio: return QStringLiteral("на диске нет звуковых дорожек");
    case P::kNone: break;
  }
  return {};
}

// The folders of shelves whose program has gone (killed, or crashed) go
// when the next one is made.
void RemoveStaleShelves(const QString& runtime) {
  static const QRegularExpression shelf(QStringLiteral("^orve-(\\d+)-cd-\\d+$"));
  const QStringList entries = QDir(runtime).entryList({QStringLiteral("orve-*-cd-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    const QRegularExpressionMatch m = shelf.match(entry);
    bool number = false;
    const qint64 pid = m.hasMatch() ? m.captured(1).toLongLong(&number) : 0;
    if (!number || pid <= 0 || pid > INT_MAX) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) QDir(runtime + QLatin1Char('/') + entry).removeRecursively();
  }
}

std::vector<int> OnlyPathable(const std::vector<int>& tracks) {
  std::vector<int> kept;
  for (const int t : tracks) {
    if (t >= 1 && t <= 99) kept.push_back(t);  // a track path has two digits
  }
  return kept;
}

}  // namespace

CdShelf::CdShelf(QObject* parent) : QObject(parent), shared_(std::make_shared<Shared>()) { shared_->receiver = this; }

CdShelf::~CdShelf() {
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->receiver = nullptr;
  }
  if (!root_.isEmpty()) QDir(root_).removeRecursively();
}

QString CdShelf::Place() {
  if (root_.isEmpty()) {
    const QString runtime = RuntimeFolder();
    if (runtime.isEmpty()) return {};
    RemoveStaleShelves(runtime);
    // A folder of each shelf's own: it goes with the shelf.
    static int shelves = 0;
    root_ = QStringLiteral("%1/orve-%2-cd-%3").arg(runtime).arg(::getpid()).arg(++shelves);
  }
  const QString place = root_ + QStringLiteral("/Audio CD");
  if (!QDir().mkpath(place)) return {};
  return place;
}

bool CdShelf::IsDiscImage(const QString& path) {
  for (const char* ext : {".cue", ".toc", ".nrg"}) {
    if (path.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) return true;
  }
  return false;
}

// A reading thread's result, to the shelf on the UI thread if it is still there.
template <typename Take>
void CdShelf::Deliver(Shared& shared, Take take) {
  const std::lock_guard lock(shared.mutex);
  if (shared.receiver == nullptr) return;
  QMetaObject::invokeMethod(shared.receiver, [receiver = shared.receiver, take] { take(receiver); }, Qt::QueuedConnection);
}

void CdShelf::RefreshDrives() {
  if (readingDrives_) return;
  readingDrives_ = true;
  // Detached: a drive that never answers must not hold up the program's end.
  std::thread([shared = shared_] {
    std::vector<Disc> drives;
    for (const std::string& device : audio::CdDrives()) {
      audio::CdContents contents = audio::ReadCdContents(device);
      drives.push_back({QFile::decodeName(device.c_str()), OnlyPathable(contents.audioTracks),
                        ProblemText(contents.problem)});
    }
    Deliver(*shared, [drives](CdShelf* shelf) { shelf->TakeDrives(drives); });
  }).detach();
}

void CdShelf::OpenImage(const QString& image) {
  std::thread([shared = shared_, image] {
    const audio::CdContents contents = audio::ReadCdContents(QFile::encodeName(image).toStdString());
    const Disc disc{image, OnlyPathable(contents.audioTracks), ProblemText(contents.problem)};
    Deliver(*shared, [disc](CdShelf* shelf) { shelf->TakeImage(disc); });
  }).detach();
}

void CdShelf::TakeDrives(const std::vector<Disc>& drives) {
  readingDrives_ = false;
  const QString place = Place();
  if (place.isEmpty()) return;
  // A drive's folder is there while it holds an audio disc.
  for (const Disc& drive : drives) {
    const QString name = QFileInfo(drive.path).fileName();
    if (!drive.tracks.empty()) {
      Fill(name, drive);
    } else {
      discs_.remove(QFileInfo(place + QLatin1Char('/') + name).canonicalFilePath());
      QDir(place + QLatin1Char('/') + name).removeRecursively();
    }
  }
}

void CdShelf::TakeImage(const Disc& image) {
  if (image.tracks.empty()) {
    emit ImageFailed(image.path, image.error);
    return;
  }
  const QString folder = Fill(FolderNameFor(image.path), image);
  if (folder.isEmpty()) {
    emit ImageFailed(image.path, QStringLiteral("не удалось создать папку его дорожек в %1").arg(Place()));
    return;
  }
  emit ImageOpened(folder);
}

QString CdShelf::FolderNameFor(const QString& image) {
  if (const auto known = imageFolders_.constFind(image); known != imageFolders_.cend()) return *known;
  // Two images of one name in different folders get folders of their own.
  const QString base = QFileInfo(image).fileName();
  QString name = base;
  for (int n = 2; imageFolders_.values().contains(name) || QFileInfo::exists(Place() + QLatin1Char('/') + name);
       ++n) {
    name = QStringLiteral("%1 (%2)").arg(base).arg(n);
  }
  imageFolders_.insert(image, name);
  return name;
}

QString CdShelf::Fill(const QString& folderName, const Disc& disc) {
  const QString place = Place();
  if (place.isEmpty()) return {};
  const QString folder = place + QLatin1Char('/') + folderName;
  QDir(folder).removeRecursively();  // the tracks of a disc that was in before
  if (!QDir().mkpath(folder)) return {};
  for (const int track : disc.tracks) {
    QFile stub(folder + QLatin1Char('/') + TrackFileName(track));
    // The file holds the path it stands for, for a user who looks inside.
    if (!stub.open(QIODevice::WriteOnly) || stub.write((disc.path + QLatin1Char('/') + TrackFileName(track)).toUtf8() + '\n') < 0) {
      qWarning("orve: %s could not be written: %s", qUtf8Printable(stub.fileName()), qUtf8Printable(stub.errorString()));
    }
  }
  discs_.insert(QFileInfo(folder).canonicalFilePath(), disc.path);
  return folder;
}

QString CdShelf::TrackOf(const QString& chosen) const {
  const QFileInfo file(chosen);
  const auto disc = discs_.constFind(file.canonicalPath());
  if (disc == discs_.cend() || !audio::IsCdTrackPath("disc/" + file.fileName().toStdString())) return chosen;
  return *disc + QLatin1Char('/') + file.fileName();
}

}  // namespace orve
