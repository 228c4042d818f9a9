#include "playlist/MeasureCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sys/stat.h>

namespace orve {
namespace {

constexpr int kSchemaVersion = 1;
// Lookups go in runs of one read transaction each: on its own, every
// lookup would take and give back the file's locks, which cost more than the
// lookup itself. Runs are short, so what is stored meanwhile is soon seen;
// in WAL mode a reader never holds up the writer.
constexpr int kLookupsPerRead = 256;
constexpr int kBusyMs = 200;               // another player holding the file: wait this long, then do without

}  // namespace

FileStamp StampOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return {static_cast<qint64>(st.st_size), static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

namespace {

// SQLite's "database is locked": another player holds the file.
bool Locked(const QSqlError& error) { return error.nativeErrorCode() == QLatin1String("5"); }

constexpr char kColumns[] = "path, size, mtime, kind, artist, title, seconds";

MeasureCache::Measure FromRow(const QSqlQuery& q) {
  MeasureCache::Measure m;
  m.entry.path = q.value(0).toString();
  m.stamp = {q.value(1).toLongLong(), q.value(2).toLongLong()};
  m.entry.kind = q.value(3).toString();
  m.entry.artist = q.value(4).toString();
  m.entry.title = q.value(5).toString();
  m.entry.seconds = q.value(6).toInt();
  return m;
}

QString NewConnectionName() {
  static std::atomic<int> serial{0};
  return QStringLiteral("orve-measures-%1").arg(serial++);
}

}  // namespace

MeasureCache::Reader::Reader(const QString& fileName, int lookupsPerRead)
    : connection_(NewConnectionName()),
      db_(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_)),
      lookupsPerRead_(lookupsPerRead) {
  db_.setDatabaseName(fileName);
  // A reader does not wait: a locked file is done without.
  db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
  working_ = db_.open();
  if (!working_) return;
  // A lookup goes down the path index to its row: a small page cache keeps
  // the index's upper pages, and the system keeps the file's. At SQLite's
  // default (2 MB a connection) each measuring thread's allocator held on
  // to the freed pages once the reader was gone: about 1 MB an idle player.
  QSqlQuery(db_).exec(QStringLiteral("PRAGMA cache_size = -256"));
  // Prepared once: parsing the statement cost more than the lookup itself.
  const QString select = QStringLiteral("SELECT %1 FROM measures WHERE path ").arg(QLatin1String(kColumns));
  findOne_ = std::make_unique<QSqlQuery>(db_);
  findOne_->setForwardOnly(true);
  QString places = QStringLiteral("?");
  for (int i = 1; i < kLookupsAtOnce; ++i) places += QStringLiteral(", ?");
  findMany_ = std::make_unique<QSqlQuery>(db_);
  findMany_->setForwardOnly(true);
  working_ = findOne_->prepare(select + QStringLiteral("= ?")) &&
             findMany_->prepare(select + QStringLiteral("IN (%1)").arg(places));
}

MeasureCache::Reader::~Reader() {
  EndRead();
  findOne_.reset();  // before their connection goes
  findMany_.reset();
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connection_);
}

void MeasureCache::Reader::EndRead() {
  if (lookupsInRead_ < 0) return;
  lookupsInRead_ = -1;
  db_.commit();
}

std::vector<std::optional<MeasureCache::Measure>> MeasureCache::Reader::Find(const QStringList& paths) {
  std::vector<std::optional<Measure>> found(size_t(paths.size()));
  for (qsizetype first = 0; working_ && first < paths.size(); first += kLookupsAtOnce) {
    const qsizetype count = std::min<qsizetype>(kLookupsAtOnce, paths.size() - first);
    if (lookupsPerRead_ > 1 && lookupsInRead_ < 0 && db_.transaction()) lookupsInRead_ = 0;
    if (!FindSome(paths, first, count, found)) {
      working_ = false;
      EndRead();
      return std::vector<std::optional<Measure>>(size_t(paths.size()));
    }
    if (lookupsInRead_ >= 0 && (lookupsInRead_ += int(count)) >= lookupsPerRead_) EndRead();
  }
  return found;
}

// paths[first, first + count) into found; false when the query fails.
bool MeasureCache::Reader::FindSome(const QStringList& paths, qsizetype first, qsizetype count,
                                    std::vector<std::optional<Measure>>& found) {
  QSqlQuery& q = count == 1 ? *findOne_ : *findMany_;
  // Places beyond the paths match nothing.
  const int places = count == 1 ? 1 : kLookupsAtOnce;
  for (int i = 0; i < places; ++i) q.bindValue(i, i < count ? QVariant(paths[first + i]) : QVariant());
  if (!q.exec()) return false;
  while (q.next()) {
    const Measure m = FromRow(q);
    // Rows come in the table's order; a path listed twice gets its row twice.
    for (qsizetype i = first; i < first + count; ++i) {
      if (paths[i] == m.entry.path) found[size_t(i)] = m;
    }
  }
  q.finish();
  return true;
}

std::unique_ptr<MeasureCache::Reader> MeasureCache::NewReader() const {
  if (!usable_) return nullptr;
  return std::make_unique<Reader>(fileName_, wal_ ? kLookupsPerRead : 1);
}

QString MeasureCache::DefaultFileName() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/orve/measures.sqlite");
}

MeasureCache::MeasureCache(const QString& fileName) : fileName_(fileName), connection_(NewConnectionName()) {
  // A file that is not a database (damaged, or something else) is replaced once.
  if (!Open()) {
    Close();
    QFile::remove(fileName_);
    if (!Open()) Disable(QStringLiteral("cannot be opened"));
  }
}

MeasureCache::~MeasureCache() { Close(); }

bool MeasureCache::Open() {
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) return false;
  QDir().mkpath(QFileInfo(fileName_).absolutePath());
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(fileName_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyMs));
    if (!db.open()) return false;
    QSqlQuery q(db);
    // The version of the table's layout; another layout is dropped, not read.
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return false;
    const int version = q.value(0).toInt();
    if (version != kSchemaVersion && version != 0) {
      if (!q.exec(QStringLiteral("DROP TABLE IF EXISTS measures"))) return false;
    }
    // A file system without WAL keeps the old journal: then a reader's
    // open transaction would hold up the writer, so readers do not keep one.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) return false;
    wal_ = q.next() && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    const bool ready =
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS measures (path TEXT PRIMARY KEY, size INTEGER, "
                              "mtime INTEGER, kind TEXT, artist TEXT, title TEXT, seconds INTEGER)")) &&
        q.exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion));
    if (!ready) return false;
  }
  usable_ = true;
  return true;
}

void MeasureCache::Close() {
  usable_ = false;
  if (!QSqlDatabase::contains(connection_)) return;
  QSqlDatabase::database(connection_, false).close();
  QSqlDatabase::removeDatabase(connection_);
}

void MeasureCache::Disable(const QString& why) {
  if (usable_ || QSqlDatabase::contains(connection_)) Close();
  std::fprintf(stderr, "orve: the measurement cache %s %s; files are measured without it\n",
               QFile::encodeName(fileName_).constData(), why.toUtf8().constData());
}

void MeasureCache::Store(const std::vector<Measure>& measures) {
  if (!usable_ || measures.empty()) return;
  QString failure;
  {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) return;  // busy: these are measured again next time
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO measures (path, size, mtime, kind, artist, title, seconds) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const Measure& m : measures) {
      q.addBindValue(m.entry.path);
      q.addBindValue(m.stamp.size);
      q.addBindValue(m.stamp.mtimeNs);
      q.addBindValue(m.entry.kind);
      q.addBindValue(m.entry.artist);
      q.addBindValue(m.entry.title);
      q.addBindValue(m.entry.seconds);
      if (!q.exec()) {
        if (!Locked(q.lastError())) failure = q.lastError().text();
        break;
      }
    }
    if (failure.isEmpty() && !q.lastError().isValid() && db.commit()) return;
    db.rollback();
  }
  if (!failure.isEmpty()) Disable(QStringLiteral("cannot be written (%1)").arg(failure));
}

}  // namespace orve
