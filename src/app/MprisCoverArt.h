#pragma once
// The cover picture of the entry that plays, as a file in the user's
// runtime folder that the desktop's controls can show (mpris:artUrl). The
// tags are read off the UI thread; each entry's picture gets a name of its
// own, so a client that keeps pictures by address never shows the last one.

#include <QObject>
#include <QString>
#include <memory>

namespace orve {

class MprisCoverArt : public QObject {
  Q_OBJECT
 public:
  explicit MprisCoverArt(QObject* parent = nullptr);
  ~MprisCoverArt() override;  // the picture file goes with it

  // The address of the cover of `path`, the file of the entry `track`;
  // empty while it is read and when there is none. A track not asked for
  // before starts the reading, and Ready follows when it has a picture.
  QString UrlFor(const QString& track, const QString& path);

 signals:
  void Ready();

 private:
  struct Shared;
  void Take(quint64 serial, const QString& file);
  void RemoveFile();

  std::shared_ptr<Shared> shared_;
  QString track_;
  quint64 serial_ = 0;  // of the reading asked for last
  QString file_;        // the picture of track_, once written
};

}  // namespace orve
