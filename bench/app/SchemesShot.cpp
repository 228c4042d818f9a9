// The picture of the bundled colour schemes (run by hand: bench/app/bench_schemes
// FOLDER, which writes FOLDER/schemes.png). The whole player runs in-process
// with the null output in a temporary ORVE_HOME, four entries in its
// playlist (the first playing, the third selected); for every bundled scheme
// the main, playlist and equalizer windows are grabbed each while it is the
// active window, then all three while a window of no interest has the focus.
// One row per scheme: its name, the active windows, the inactive ones. Run it
// under Xvfb with QT_QPA_PLATFORM=xcb for what a desktop shows.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "WholePlayerEnvironment.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "appearance/ColourScheme.h"
#include "equalizer/EqualizerWindow.h"
#include "playlist/PlaylistWindow.h"
#include "session/AppState.h"
#include "widgets/GlassButton.h"

namespace {

constexpr int kGap = 12;         // between windows and around the rows
constexpr int kNameWidth = 130;  // the scheme's name at the left of its row
constexpr int kHeadHeight = 34;
constexpr qint64 kMaxBytes = 1'500'000;
const QColor kGround(0xE4, 0xE4, 0xE4);

// A tone over pink noise, so the display has a spectrum to draw.
bool MakeTone(const QString& name, int hertz, int seconds) {
  QProcess p;
  p.start("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("anoisesrc=color=pink:amplitude=0.4:sample_rate=22050:duration=%1").arg(seconds),
                     "-f", "lavfi", "-i",
                     QStringLiteral("sine=frequency=%1:sample_rate=22050:duration=%2").arg(hertz).arg(seconds),
                     "-filter_complex", "amix=inputs=2:normalize=0", "-ac", "1", name});
  return p.waitForFinished(-1) && p.exitCode() == 0;
}

// Makes `window` the active one and waits until Qt says so.
bool Activate(QWidget* window) {
  window->raise();
  window->activateWindow();
  return QTest::qWaitForWindowActive(window, 3000);
}

// The windows side by side, top-aligned.
QImage Strip(const std::vector<QImage>& shots) {
  int width = kGap * (static_cast<int>(shots.size()) - 1), height = 0;
  for (const QImage& s : shots) {
    width += s.width();
    height = std::max(height, s.height());
  }
  QImage strip(width, height, QImage::Format_RGB32);
  strip.fill(kGround);
  QPainter painter(&strip);
  int x = 0;
  for (const QImage& s : shots) {
    painter.drawImage(x, 0, s);
    x += s.width() + kGap;
  }
  return strip;
}

struct Row {
  QString name;
  QImage active;
  QImage inactive;
};

QImage Compose(const std::vector<Row>& rows) {
  const int stripWidth = rows.front().active.width();
  int height = kHeadHeight + kGap;
  for (const Row& r : rows) height += r.active.height() + kGap;
  QImage image(kNameWidth + 2 * stripWidth + 3 * kGap, height, QImage::Format_RGB32);
  image.fill(kGround);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  QFont font = painter.font();
  font.setPixelSize(16);
  font.setBold(true);
  painter.setFont(font);
  const int activeX = kNameWidth + kGap, inactiveX = activeX + stripWidth + kGap;
  painter.drawText(QRect(activeX, 0, stripWidth, kHeadHeight), Qt::AlignCenter, QStringLiteral("Активные окна"));
  painter.drawText(QRect(inactiveX, 0, stripWidth, kHeadHeight), Qt::AlignCenter, QStringLiteral("Неактивные окна"));
  int y = kHeadHeight;
  for (const Row& r : rows) {
    painter.drawText(QRect(kGap, y, kNameWidth - kGap, r.active.height()), Qt::AlignLeft | Qt::AlignVCenter, r.name);
    painter.drawImage(activeX, y, r.active);
    painter.drawImage(inactiveX, y, r.inactive);
    y += r.active.height() + kGap;
  }
  return image;
}

// Saves `image`, scaled down in steps until the file is small enough for the README.
bool SaveSmall(const QImage& image, const QString& file) {
  for (double scale = 1.0; scale > 0.3; scale -= 0.1) {
    const QImage scaled = scale < 1.0 ? image.scaledToWidth(static_cast<int>(image.width() * scale),
                                                            Qt::SmoothTransformation)
                                      : image;
    if (!scaled.save(file)) return false;
    if (QFileInfo(file).size() <= kMaxBytes) {
      std::printf("%s: %dx%d, %lld bytes\n", qPrintable(file), scaled.width(), scaled.height(),
                  static_cast<long long>(QFileInfo(file).size()));
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  orve::bench::PrepareWholePlayer(home);
  orve::Application app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  const struct {
    const char* name;
    int hertz, seconds;
  } tones[] = {{"Северный ветер - Ночной город.wav", 220, 187},
               {"Лесная тропа - Утро.wav", 330, 242},
               {"Тихий час - Колыбельная.wav", 440, 205},
               {"Прибой - Море в сентябре.wav", 550, 318}};
  QStringList files;
  for (const auto& t : tones) {
    files.append(home.filePath(QString::fromUtf8(t.name)));
    if (!MakeTone(files.back(), t.hertz, t.seconds)) {
      std::fprintf(stderr, "ffmpeg could not make %s\n", t.name);
      return 1;
    }
  }
  if (!orve::Startup(app, files)) return 1;
  orve::AppState& state = app.State();
  const orve::WindowSet& windows = app.Windows();
  orve::MainWindow* main = windows.main;
  QTest::qWait(1500);  // measured, the first one playing
  if (!state.PlaylistShown) main->ControlsForTest().playlistButton->click();
  if (!state.EqualizerShown) main->ControlsForTest().equalizerButton->click();
  windows.playlist->SelectIndex(2);
  // Holds the focus while the three are grabbed inactive.
  QWidget elsewhere;
  elsewhere.setGeometry(0, 0, 40, 40);
  elsewhere.show();

  const QList<QWidget*> shown = {main, windows.playlist, windows.equalizer};
  std::vector<Row> rows;
  const QStringList names = QDir(state.AppDir + "Themes").entryList({"*.thd"}, QDir::Files, QDir::Name);
  for (const QString& file : names) {
    Row row{QFileInfo(file).completeBaseName(), {}, {}};
    state.Scheme = orve::LoadTheme(state.AppDir, row.name);
    app.ReloadTheme();
    std::vector<QImage> active, inactive;
    for (QWidget* w : shown) {
      if (!Activate(w)) std::fprintf(stderr, "%s: a window did not become active\n", qPrintable(row.name));
      QTest::qWait(100);
      active.push_back(w->grab().toImage());
    }
    if (!Activate(&elsewhere)) std::fprintf(stderr, "%s: the windows stayed active\n", qPrintable(row.name));
    QTest::qWait(100);
    for (QWidget* w : shown) inactive.push_back(w->grab().toImage());
    row.active = Strip(active);
    row.inactive = Strip(inactive);
    rows.push_back(row);
  }
  const bool saved = !rows.empty() && SaveSmall(Compose(rows), folder + "/schemes.png");
  orve::Shutdown(app);
  if (!saved) std::fprintf(stderr, "schemes.png was not written\n");
  return saved ? 0 : 1;
}
