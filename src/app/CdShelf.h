#pragma once
// The open dialog's "Audio CD" place: a folder in the user's runtime folder
// with a folder per disc - each drive with an audio disc in, each disc
// image the user opened - and in it a small "TrackNN.cda" file per audio
// track, as a disc's tracks appear on Windows. A chosen one stands for the
// track's own path, "<disc>/TrackNN.cda", which is what the playlist keeps.
// Discs are read off the UI thread: a drive spinning up takes seconds.

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace orve {

class CdShelf : public QObject {
  Q_OBJECT
 public:
  explicit CdShelf(QObject* parent = nullptr);
  ~CdShelf() override;  // the place and its files go with it

  // The place's folder, made on first use; empty without a runtime folder.
  QString Place();
  // A disc image libcdio reads: .cue, .toc or .nrg (a .bin is read through its .cue).
  static bool IsDiscImage(const QString& path);

  // Reads the disc of every drive; the drives' folders follow what is in them.
  void RefreshDrives();
  // Reads an image; ImageOpened(its folder) or ImageFailed(image, reason) follows.
  void OpenImage(const QString& image);
  // The track a chosen file of the place stands for; any other path as it is.
  QString TrackOf(const QString& chosen) const;

 signals:
  void ImageOpened(const QString& folder);
  void ImageFailed(const QString& image, const QString& reason);

 private:
  struct Shared;
  template <typename Take>
  static void Deliver(Shared& shared, Take take);
  struct Disc {
    QString path;             // the device or image
    std::vector<int> tracks;  // its audio tracks
    QString error;            // why it was not read, for the user
  };
  void TakeDrives(const std::vector<Disc>& drives);
  void TakeImage(const Disc& image);
  // The disc's folder with a file per track, old tracks gone; empty when it cannot be made.
  QString Fill(const QString& folderName, const Disc& disc);
  QString FolderNameFor(const QString& image);

  std::shared_ptr<Shared> shared_;
  QString root_;                  // the runtime folder's "orve-<pid>-cd-<n>"
  QHash<QString, QString> discs_;  // a folder of the place -> the disc it shows
  QHash<QString, QString> imageFolders_;  // an image -> its folder's name
  bool readingDrives_ = false;
};

}  // namespace orve
