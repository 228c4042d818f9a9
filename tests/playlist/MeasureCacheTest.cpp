// The measurement cache: a file seen before is not read again while its
// size and time stay; a changed one is; a damaged, unusable or locked cache
// never stops files from being added.
#include "playlist/MeasureCache.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>

#include "playlist/EntryAdder.h"
#include "support/TempDir.h"

namespace orve {
namespace {

constexpr int kWaitMs = 60000;
const QString kFixtures = QStringLiteral(ORVE_FIXTURES_DIR "/audio/");

// What `cache` holds for `path`, read as a measuring thread reads it.
std::optional<MeasureCache::Measure> Stored(const MeasureCache& cache, const QString& path) {
  const std::unique_ptr<MeasureCache::Reader> reader = cache.NewReader();
  return reader != nullptr ? reader->Find(path) : std::nullopt;
}

class MeasureCacheTest : public ::testing::Test {
 protected:
  // The title the playlist gets for `path` through an adder using `cache`.
  QString AddedTitle(MeasureCache* cache, const QString& path) {
    TCore engine;
    engine.Init(home.path() + "/");
    EntryAdder adder(engine, {});
    adder.SetCache(cache);
    QSignalSpy idle(&adder, &EntryAdder::Idle);
    adder.Add({{path, false}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle.count() == 1; }, kWaitMs));
    return engine.Titles.value(0);
  }
  QString CacheFile() const { return home.file("cache/measures.sqlite"); }

  test::TempDir home;
};

TEST_F(MeasureCacheTest, AFileIsReadAgainOnlyWhenItChanged) {
  const QString song = home.file("song.mp3");
  ASSERT_TRUE(QFile::copy(kFixtures + "cbr.mp3", song));
  MeasureCache cache(CacheFile());
  ASSERT_TRUE(cache.Usable());
  EXPECT_TRUE(AddedTitle(&cache, song).contains("Песня"));
  const std::optional<MeasureCache::Measure> stored = Stored(cache, song);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->entry.seconds, 2);
  EXPECT_EQ(stored->stamp, StampOf(song));

  // The title changed in place (same size) and the time put back: the
  // cache answers, so the file was not read.
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(song).constData(), &before), 0);
  QByteArray bytes = test::ReadAll(song);
  const QByteArray oldTitle = QStringLiteral("Песня").toUtf8(), newTitle = QStringLiteral("Пьеса").toUtf8();
  ASSERT_EQ(oldTitle.size(), newTitle.size());
  bytes.replace(bytes.indexOf(oldTitle), oldTitle.size(), newTitle);
  home.write("song.mp3", bytes);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(song).constData(), times, 0), 0);
  EXPECT_TRUE(AddedTitle(&cache, song).contains("Песня"));

  // Its time moves on: measured again, and the new measure kept.
  const struct timespec later[2] = {before.st_atim, {before.st_mtim.tv_sec + 1, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(song).constData(), later, 0), 0);
  EXPECT_TRUE(AddedTitle(&cache, song).contains("Пьеса"));
  EXPECT_TRUE(AddedTitle(nullptr, song).contains("Пьеса"));
  ASSERT_TRUE(Stored(cache, song).has_value());
  EXPECT_EQ(Stored(cache, song)->stamp, StampOf(song));
}

// Lookups go many paths to a query: each path still gets its own row, in
// the order asked, across queries, twice when listed twice, none when not stored.
TEST_F(MeasureCacheTest, ManyPathsAreLookedUpAtOnceInTheirOrder) {
  MeasureCache cache(CacheFile());
  ASSERT_TRUE(cache.Usable());
  std::vector<MeasureCache::Measure> stored;
  for (int i = 0; i < 80; ++i) {
    if (i % 7 == 3) continue;  // never measured
    MeasureCache::Measure m;
    m.stamp = {1000 + i, 2000 + i};
    m.entry.path = QStringLiteral("/music/%1 - Песня.mp3").arg(i);
    m.entry.kind = QStringLiteral("mp3");
    m.entry.title = QStringLiteral("Песня %1").arg(i);
    m.entry.seconds = i;
    stored.push_back(m);
  }
  cache.Store(stored);
  QStringList paths;
  std::vector<int> asked;
  for (int i = 79; i >= 0; i -= 2) asked.push_back(i);  // 40 paths, backwards
  asked.insert(asked.end(), {5, 5, 3, 200, 78});         // twice, unstored, unknown, again
  for (const int i : asked) paths << QStringLiteral("/music/%1 - Песня.mp3").arg(i);
  const std::unique_ptr<MeasureCache::Reader> reader = cache.NewReader();
  ASSERT_NE(reader, nullptr);
  const std::vector<std::optional<MeasureCache::Measure>> found = reader->Find(paths);
  ASSERT_EQ(found.size(), asked.size());
  for (size_t k = 0; k < asked.size(); ++k) {
    const int i = asked[k];
    if (i % 7 == 3 || i >= 80) {
      EXPECT_FALSE(found[k].has_value()) << i;
      continue;
    }
    ASSERT_TRUE(found[k].has_value()) << i;
    EXPECT_EQ(found[k]->entry.path, paths[qsizetype(k)]);
    EXPECT_EQ(found[k]->entry.title, QStringLiteral("Песня %1").arg(i));
    EXPECT_EQ(found[k]->entry.seconds, i);
    EXPECT_EQ(found[k]->stamp, (FileStamp{1000 + i, 2000 + i}));
  }
  EXPECT_TRUE(reader->Find(QStringList()).empty());
}

TEST_F(MeasureCacheTest, ADamagedOrForeignFileIsReplaced) {
  const QByteArray contents[] = {QByteArray(4096, 'x'), QByteArray("SQLite format 3") + QByteArray(100, '\0')};
  for (const QByteArray& junk : contents) {
    home.write("cache/measures.sqlite", junk);
    MeasureCache cache(CacheFile());
    ASSERT_TRUE(cache.Usable());
    cache.Store({{{10, 20}, {QStringLiteral("/a.mp3"), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("T"), 5}}});
    ASSERT_TRUE(Stored(cache, QStringLiteral("/a.mp3")).has_value());
    EXPECT_EQ(Stored(cache, QStringLiteral("/a.mp3"))->entry.seconds, 5);
  }
  // A cache of another layout is dropped, not read.
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
    db.setDatabaseName(CacheFile());
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("DROP TABLE measures"));
    ASSERT_TRUE(q.exec("CREATE TABLE measures (path TEXT, other TEXT)"));
    ASSERT_TRUE(q.exec("PRAGMA user_version=99"));
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
  MeasureCache cache(CacheFile());
  ASSERT_TRUE(cache.Usable());
  EXPECT_FALSE(Stored(cache, QStringLiteral("/a.mp3")).has_value());
}

TEST_F(MeasureCacheTest, WithoutAUsableCacheFilesAreMeasuredAsBefore) {
  home.write("not-a-folder", "x");
  MeasureCache cache(home.file("not-a-folder/measures.sqlite"));
  EXPECT_FALSE(cache.Usable());
  EXPECT_EQ(cache.NewReader(), nullptr);
  EXPECT_FALSE(Stored(cache, kFixtures + "cbr.mp3").has_value());
  EXPECT_TRUE(AddedTitle(&cache, kFixtures + "cbr.mp3").contains("Песня"));
}

// A measuring thread's reader keeps one read transaction over a run of
// lookups; the player's own stores go through meanwhile, and the reader
// sees them once its run ends.
TEST_F(MeasureCacheTest, AReaderInTheMiddleOfARunHoldsUpNoStore) {
  MeasureCache cache(CacheFile());
  ASSERT_TRUE(cache.Usable());
  const QString first = kFixtures + "cbr.mp3";
  const QString second = kFixtures + "sine_s16.wav";
  cache.Store({{StampOf(first), TCore::MeasureEntry(first)}});
  const std::unique_ptr<MeasureCache::Reader> reader = cache.NewReader();
  ASSERT_NE(reader, nullptr);
  ASSERT_TRUE(reader->Find(first).has_value());  // its run is open now

  cache.Store({{StampOf(second), TCore::MeasureEntry(second)}});
  EXPECT_TRUE(cache.Usable());
  ASSERT_TRUE(Stored(cache, second).has_value());
  bool seen = false;
  for (int lookup = 0; lookup < 1000 && !seen; ++lookup) seen = reader->Find(second).has_value();
  EXPECT_TRUE(seen);
}

TEST_F(MeasureCacheTest, ACacheLockedByAnotherPlayerIsDoneWithout) {
  MeasureCache cache(CacheFile());
  ASSERT_TRUE(cache.Usable());
  {
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    other.setDatabaseName(CacheFile());
    ASSERT_TRUE(other.open());
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec("BEGIN EXCLUSIVE"));
    EXPECT_TRUE(AddedTitle(&cache, kFixtures + "cbr.mp3").contains("Песня"));
    ASSERT_TRUE(q.exec("ROLLBACK"));
    other.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("other"));
  EXPECT_TRUE(cache.Usable());
  EXPECT_TRUE(AddedTitle(&cache, kFixtures + "cbr.mp3").contains("Песня"));
  EXPECT_TRUE(Stored(cache, kFixtures + "cbr.mp3").has_value());
}

}  // namespace
}  // namespace orve
