// bench_floor PLAYLIST CACHE: the memory any player costs on this stack,
// for bench/peers to set beside the real one. One process holds what no
// player with ORVE's duties can do without: a Qt Widgets window drawing its
// text in the skin's font ("Carlito" 10 and 16 bold), the audio library's
// default output open, the measurement cache read through Qt SQL, a name on
// the session bus, and each playlist entry's path and title. No skin, no
// other window, no equalizer, no music base. Prints "ready" once all of it
// is up; the caller reads its resident memory.
#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringBuilder>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

#include "audio/AudioLibrary.h"

namespace {

class Face : public QWidget {
 public:
  explicit Face(const QStringList& titles) : titles_(titles) { resize(304, 150); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(Qt::green);
    QFont large(QStringLiteral("Carlito"));
    large.setPixelSize(16);
    large.setBold(true);
    p.setFont(large);
    p.drawText(8, 24, QStringLiteral("ORVE 1.9"));
    QFont small(QStringLiteral("Carlito"));
    small.setPixelSize(10);
    p.setFont(small);
    for (int i = 0; i < 8 && i < titles_.size(); ++i) p.drawText(8, 44 + 12 * i, titles_[i]);
  }

 private:
  const QStringList& titles_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: bench_floor PLAYLIST CACHE\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  QStringList paths;
  QFile list(QString::fromLocal8Bit(argv[1]));
  if (!list.open(QIODevice::ReadOnly)) return 1;
  for (const QByteArray& line : list.readAll().split('\n')) {
    const QByteArray path = line.trimmed();
    if (!path.isEmpty()) paths << QString::fromUtf8(path);
  }
  // Each entry's title, as the cache gives it: "artist - title".
  QHash<QString, QString> cached;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cache"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[2]));
    if (!db.open()) return 1;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT path, artist, title FROM measures"))) return 1;
    while (q.next()) {
      cached.insert(q.value(0).toString(), q.value(1).toString() % QStringLiteral(" - ") % q.value(2).toString());
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("cache"));
  QStringList titles;
  titles.reserve(paths.size());
  for (const QString& path : paths) titles << cached.value(path, path);
  cached.clear();
  paths.squeeze();
  malloc_trim(0);  // what reading the cache freed, as the player gives it back after a long add
  QDBusConnection::sessionBus().registerService(QStringLiteral("org.mpris.MediaPlayer2.orvefloor"));
  orve::audio::Library library(orve::audio::OutputChoice::Parse(std::getenv("ORVE_AUDIO_OUTPUT")));
  Face face(titles);
  face.show();
  QTimer::singleShot(100, [] {
    std::puts("ready");
    std::fflush(stdout);
  });
  return app.exec();
}
