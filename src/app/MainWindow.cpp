/*
 * The frameless, fixed-size main window. It builds its skin buttons, the display panel's labels,
 * the seek bar, the menu and the timers, then wires them to the shared AppState and the engine.
 * Transport commands go straight to the engine; the others leave as signals for the application to
 * act on. Each toggle keeps its AppState flag, its button caption and its label colour in step. A
 * seek runs from BeginSeekDrag, which sets SeekDragging so RefreshTime shows the dragged time, to
 * FinishSeek, which applies it and clears the flag. ApplyScheme repaints everything from the
 * current scheme.
 */
#include "app/MainWindow.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <cmath>

#include "app/Application.h"
#include "app/DynamicAdd.h"
#include "app/OpenFilesDialog.h"
#include "app/StartEntry.h"
#include "app/TrayIcon.h"
#include "appearance/SkinPainting.h"
#include "appearance/SkinRoles.h"
#include "engine/TimeText.h"
#include "widgets/ClickLabel.h"
#include "widgets/DrawingSurface.h"
#include "widgets/Drops.h"
#include "widgets/FitLabel.h"
#include "widgets/GlassButton.h"
#include "widgets/GradientBackground.h"
#include "widgets/SkinColours.h"
#include "widgets/SkinnedWindow.h"
#include "widgets/TitleStrip.h"
#include "widgets/TrackBar.h"

namespace orve {
namespace {

// Audio CD: the tracks, and the disc images that open as folders of them.
constexpr char kOpenFilter[] =
    "Mp3, Mp2, Mp1, Wave, Ogg, Opus, FLAC, Aiff, AAC, MP4, M4A, WMA, Audio CD "
    "(*.MP3 *.MP2 *.MP1 *.OGG *.OGA *.OPUS *.FLAC *.WAV *.AIFF *.Wave *.MP4 *.M4A *.AAC *.WMA *.CDA *.CUE *.TOC "
    "*.NRG)";

// The title strip's caption at rest.
QString TitleAtRest() { return QLatin1Char(' ') + QString::fromLatin1(kAppTitle); }

// Off, and any value not listed, give the "off" caption after the switch.
QString RepeatCaption(RepeatModes mode) {
  switch (mode) {
    case RepeatModes::All: return QStringLiteral("ПовВсё");
    case RepeatModes::Track: return QStringLiteral("ПовТрк");
    case RepeatModes::Off: break;
  }
  return QStringLiteral("ПовВык");
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), state_(Application::Instance()->State()) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QString::fromLatin1(kAppTitle));
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_QuitOnClose, true);
  setAcceptDrops(true);
  setFont(SkinFont());
  // Connect wires the widgets that BuildControls makes, and ApplyScheme paints them and the menu
  // from BuildMenu, so this order must hold.
  BuildControls();
  BuildMenu();
  Connect();
  ApplyScheme();
}

// A display-panel label 15 pixels high at the given place, clickable so a panel label can act like
// its button.
ClickLabel* MainWindow::PanelLabel(int left, int top, int width, const QString& text) {
  auto* l = new ClickLabel(text, displayPanel_);
  l->setGeometry(left, top, width, 15);
  return l;
}

void MainWindow::BuildControls() {
  bodyBackground_ = new GradientBackground(this);
  bodyBackground_->setGeometry(0, 0, kWidth, kHeight);
  titleStrip_ = new TitleStrip(TitleAtRest(), this);
  titleStrip_->setGeometry(3, 0, 298, 16);
  titleStrip_->SetCaptionGeometry(QRect(22, 0, 238, 13));
  // Between the speaker button and the "-" button; the main window stays
  // wholly inside the work area.
  titleStrip_->SetDragArea(QRect(QPoint(20, 1), QPoint(268, 15)));
  titleStrip_->SetKeepWhole(true);
  titleCaption_ = titleStrip_->Caption();

  // An empty caption: these buttons show a drawn symbol instead of text.
  menuButton_ = CreateSkinButton({}, QRect(3, 0, 16, 16), this);
  menuButton_->SetSymbol(GlassButton::Symbol::Speaker);
  minimiseButton_ = CreateSkinButton(QStringLiteral("-"), QRect(269, 0, 16, 16), this);
  closeButton_ = CreateSkinButton(QStringLiteral("X"), QRect(285, 0, 16, 16), this);
  playButton_ = CreateSkinButton({}, QRect(3, 19, 25, 15), this);
  playButton_->SetSymbol(GlassButton::Symbol::Play);
  pauseButton_ = CreateSkinButton({}, QRect(3, 39, 25, 15), this);
  pauseButton_->SetSymbol(GlassButton::Symbol::Pause);
  stopButton_ = CreateSkinButton({}, QRect(3, 59, 25, 15), this);
  stopButton_->SetSymbol(GlassButton::Symbol::Stop);
  openFilesButton_ = CreateSkinButton({}, QRect(3, 79, 25, 15), this);
  openFilesButton_->SetSymbol(GlassButton::Symbol::ArrowUp);
  repeatButton_ = CreateSkinButton(QStringLiteral("ПовВык"), QRect(255, 19, 45, 15), this);
  equalizerButton_ = CreateSkinButton(QStringLiteral("ЭквВык"), QRect(255, 39, 45, 15), this);
  playlistButton_ = CreateSkinButton(QStringLiteral("Пл Вык"), QRect(255, 59, 45, 15), this);
  dynamicAddButton_ = CreateSkinButton(QStringLiteral("ДД Вык"), QRect(255, 79, 45, 15), this);
  aboutButton_ = CreateSkinButton(QStringLiteral("?"), QRect(269, 99, 17, 15), this);
  BuildDisplay();

  seekBar_ = new TrackBar(Qt::Horizontal, this);
  seekBar_->setGeometry(0, 131, 304, 16);
  // The range holds only until SetSeekRange or RefreshTime sets it to the entry's length in
  // seconds.
  seekBar_->setRange(0, 1);
  seekBar_->setFocusPolicy(Qt::StrongFocus);

  // Every 5000 ms, from start-up on, this timer runs StreamTitleRefresh through the connection
  // made in Connect.
  streamTitleTimer_ = new QTimer(this);
  streamTitleTimer_->setInterval(5000);
  streamTitleTimer_->start();
  BuildDisplayTimers();
}

void MainWindow::BuildDisplay() {
  displayPanel_ = new QWidget(this);
  displayPanel_->setGeometry(34, 19, 215, 106);
  visualisationSurface_ = new DrawingSurface(displayPanel_);
  visualisationSurface_->setGeometry(-1, 0, 216, 53);
  QFont panelFont = font();
  panelFont.setBold(true);
  panelFont.setPixelSize(13);
  displayPanel_->setFont(panelFont);
  // Long times, rates and reasons are drawn narrower, never cut.
  bitRateLabel_ = new FitLabel(displayPanel_);
  bitRateLabel_->setGeometry(6, 59, 62, 15);
  volumeLabel_ = new FitLabel(displayPanel_);
  volumeLabel_->setGeometry(6, 74, 62, 15);
  timeLabel_ = new FitLabel(QString::fromLatin1(kTimeAtRest), displayPanel_);
  timeLabel_->setGeometry(6, 91, 62, 15);
  repeatLabel_ = PanelLabel(87, 59, 62, QStringLiteral("ПовВык"));
  equalizerLabel_ = PanelLabel(87, 74, 74, QStringLiteral("Эквалайзер"));
  playlistLabel_ = PanelLabel(87, 89, 62, QStringLiteral("Плэйлист"));
  dynamicAddLabel_ = PanelLabel(160, 89, 52, QStringLiteral("Дин.Доб."));
}

void MainWindow::BuildMenu() {
  mainMenu_ = new QMenu(this);
  addMenu_ = mainMenu_->addMenu(QStringLiteral("Добавить"));
  addMenu_->addAction(QStringLiteral("Файл(ы)"), this, &MainWindow::ShowOpenFilesDialog);
  addMenu_->addAction(QStringLiteral("Плейлист"), this, &MainWindow::PlaylistFileRequested);
  addMenu_->addAction(QStringLiteral("URL"), this, &MainWindow::UrlDialogRequested);
  mainMenu_->addAction(QStringLiteral("Настройки"), this, &MainWindow::SettingsRequested);
  mainMenu_->addAction(QStringLiteral("Транспарантность"), this, &MainWindow::TransparencyRequested);
  mainMenu_->addAction(QStringLiteral("База I-net радио"), this, &MainWindow::RadioBaseRequested);
  mainMenu_->addAction(QStringLiteral("Музыкальная база"), this, &MainWindow::MusicBaseRequested);
  mainMenu_->addAction(QStringLiteral("Цветовая схема"), this, &MainWindow::ColourSchemeRequested);
  mainMenu_->addAction(QStringLiteral("Автор"), this, &MainWindow::AboutRequested);
  mainMenu_->addSeparator();
  // Exit closes the window, so it goes through closeEvent, which ends the event loop.
  mainMenu_->addAction(QStringLiteral("Выход"), this, &QWidget::close);
}

void MainWindow::Connect() {
  // Commands run on release over the control; the title-strip buttons on click.
  connect(playButton_, &QAbstractButton::clicked, this, &MainWindow::Play);
  connect(aboutButton_, &QAbstractButton::clicked, this, &MainWindow::AboutRequested);
  connect(pauseButton_, &QAbstractButton::clicked, this, &MainWindow::Pause);
  connect(stopButton_, &QAbstractButton::clicked, this, &MainWindow::Stop);
  connect(repeatButton_, &QAbstractButton::clicked, this, &MainWindow::CycleRepeatMode);
  connect(repeatLabel_, &ClickLabel::clicked, this, &MainWindow::CycleRepeatMode);
  connect(equalizerButton_, &QAbstractButton::clicked, this, &MainWindow::ToggleEqualizer);
  connect(equalizerLabel_, &ClickLabel::clicked, this, &MainWindow::ToggleEqualizer);
  connect(playlistButton_, &QAbstractButton::clicked, this, &MainWindow::TogglePlaylist);
  connect(playlistLabel_, &ClickLabel::clicked, this, &MainWindow::TogglePlaylist);
  connect(dynamicAddButton_, &QAbstractButton::clicked, this, &MainWindow::ToggleDynamicAdd);
  connect(dynamicAddLabel_, &ClickLabel::clicked, this, &MainWindow::ToggleDynamicAdd);
  connect(closeButton_, &QAbstractButton::clicked, this, &QWidget::close);
  connect(minimiseButton_, &QAbstractButton::clicked, this, &MainWindow::MinimiseRequested);
  connect(menuButton_, &QAbstractButton::clicked, this, &MainWindow::ShowMainMenu);
  // A press starts a drag that only colours the track and freezes the time display; the engine
  // seeks only on release.
  connect(seekBar_, &QAbstractSlider::sliderPressed, this, &MainWindow::BeginSeekDrag);
  connect(seekBar_, &QAbstractSlider::sliderReleased, this, &MainWindow::CommitSeek);
  connect(state_.Engine.get(), &TCore::TransportChanged, this, &MainWindow::ShowTransportState);
  // Two handlers for one signal: the play, pause and stop symbol colours, and whether the display
  // should be shown.
  connect(state_.Engine.get(), &TCore::TransportChanged, this, [this] { FollowDisplayVisibility(); });
  connect(openFilesButton_, &QAbstractButton::clicked, this, &MainWindow::ShowOpenFilesDialog);
  connect(streamTitleTimer_, &QTimer::timeout, this, [] { StreamTitleRefresh(*Application::Instance()); });
  // The engine is asked nothing here: this one timer drives both the blink near an entry's end and
  // the dynamic-add check.
  connect(entryEndTimer_, &QTimer::timeout, this, [this] {
    BlinkNearTheEnd();
    DynamicAddStep(*Application::Instance());
  });
  connect(visualisationTimer_, &QTimer::timeout, this, &MainWindow::DrawVisualisation);
  connect(idleTimer_, &QTimer::timeout, this, &MainWindow::AnimateIdle);
  connect(titleTimer_, &QTimer::timeout, this, &MainWindow::ScrollWindowTitle);
  connect(visualisationSurface_, &DrawingSurface::doubleClicked, this, &MainWindow::CycleVisMode);
}

// This calls OpenDialog(), so asking for the controls also creates the file dialog if it is not
// there yet.
MainWindow::Controls MainWindow::ControlsForTest() {
  return {titleStrip_,      titleCaption_,     bodyBackground_,  playButton_,       pauseButton_,
          stopButton_,      openFilesButton_,  repeatButton_,    equalizerButton_,  playlistButton_,
          closeButton_,     minimiseButton_,   dynamicAddButton_, displayPanel_,    visualisationSurface_,
          bitRateLabel_,
          volumeLabel_,     timeLabel_,        repeatLabel_,     equalizerLabel_,   playlistLabel_,
          dynamicAddLabel_, seekBar_,          mainMenu_,        addMenu_,          OpenDialog(),
          visualisationTimer_, idleTimer_,     titleTimer_,      entryEndTimer_,   aboutButton_};
}

// Made when first opened: a file dialog costs start-up a tenth of its time.
OpenFilesDialog* MainWindow::OpenDialog() {
  // Created and connected once; every later call returns the same dialog, so FilesChosen is never
  // connected twice.
  if (openFilesDialog_ != nullptr) return openFilesDialog_;
  openFilesDialog_ = new OpenFilesDialog(QString::fromUtf8(kOpenFilter), this);
  connect(openFilesDialog_, &OpenFilesDialog::Chosen, this, &MainWindow::FilesChosen);
  return openFilesDialog_;
}

// The chosen files come back through the Chosen signal connected in OpenDialog, not as a return
// value.
void MainWindow::ShowOpenFilesDialog() { OpenDialog()->open(); }

void MainWindow::ShowAddProgress(int done, int total) {
  // With done 3 of total 10 the caption reads " Добавление 3 из 10". Once done reaches total, or
  // total is 0, it returns to the title at rest.
  titleCaption_->setText(done < total ? QStringLiteral(" Добавление %1 из %2").arg(done).arg(total) : TitleAtRest());
}

void MainWindow::ShowStartTime(uint32_t seconds) {
  // The total length goes after a zero elapsed time, in the lit colour that ApplyScheme also gives
  // any text other than kTimeAtRest.
  SetTextColour(timeLabel_, state_.Scheme.Colour(skin::kLabelOn));
  timeLabel_->setText(QStringLiteral("0:00/") + TimeText(seconds));
}

void MainWindow::ShowBitRate(const QString& text) { bitRateLabel_->setText(text); }

void MainWindow::ShowVolumeText(const QString& text) { volumeLabel_->setText(text); }

void MainWindow::HighlightVolume(bool pressed) {
  SetTextColour(volumeLabel_, state_.Scheme.Colour(pressed ? skin::kHeldLabel : skin::kLabelOn));
}

void MainWindow::RefreshTime() {
  const TCore& engine = *state_.Engine;
  // With nothing loaded, the time label keeps its at-rest text.
  if (engine.PlayState == kNothingLoaded) return;
  // While the user drags, only the dragged time is shown and the bar is not moved, so the engine's
  // position cannot pull the thumb away.
  if (!state_.SeekDragging) {
    if (engine.CurrentIsStream()) {
      ShowStreamStatus();
      return;
    }
    // A file that did not open answers -1 for both.
    const int p = std::max(0, engine.Position());
    // n is never below p, so the remaining time is never negative. Position 70 with length 65
    // shows 70 seconds elapsed and 0 left; a failed file, with -1 for both, shows 0 and 0.
    const int n = std::max(p, engine.Length());
    // A CD track opens as it starts to play: its length, or its failure, comes a moment later.
    if (engine.Length() > 0 && seekBar_->maximum() != engine.Length()) SetSeekRange(engine.Length());
    if (engine.FailedToOpen()) ShowBitRate(QStringLiteral("Ошибка"));
    // The label reads elapsed/remaining, and the bar follows the engine's position.
    timeLabel_->setText(TimeText(static_cast<uint32_t>(p)) + QLatin1Char('/') + TimeText(static_cast<uint32_t>(n - p)));
    seekBar_->setValue(p);
  } else {
    // The dragged value, not the engine's, as the bar's value.
    timeLabel_->setText(TimeText(static_cast<uint32_t>(std::max(0, seekBar_->value()))));
  }
}

void MainWindow::ShowStreamStatus() {
  // Why a station is silent stands where a file's bit rate would, and in
  // the tray's tooltip under its title: a desktop may have no tray.
  const TCore& engine = *state_.Engine;
  // Without the engine's library there is no status to ask for, and nothing is changed.
  if (!engine.Library()) return;
  const QString status = QString::fromStdString(engine.Library()->StreamStatus(engine.Handle()));
  // Written only on a change, so a repeated refresh with the same status does not repaint the
  // label or the tooltip.
  if (bitRateLabel_->text() != status) bitRateLabel_->setText(status);
  TrayIcon* tray = Application::Instance()->Windows().tray;
  if (!tray) return;
  // QStringList::value gives an empty title for an index outside the list, so a bad CurrentIndex
  // leaves only "Play: ".
  QString tip = QStringLiteral("Play: ") + engine.Titles.value(engine.CurrentIndex);
  if (!status.isEmpty()) tip += QLatin1Char('\n') + status;
  if (tray->ToolTip() != tip) tray->SetToolTip(tip);
}

void MainWindow::ClearNowPlaying() {
  bitRateLabel_->clear();
  // Setting back exactly kTimeAtRest matters: ApplyScheme colours the time label off only while it
  // shows that text.
  timeLabel_->setText(QString::fromLatin1(kTimeAtRest));
  if (TrayIcon* tray = Application::Instance()->Windows().tray) tray->SetToolTip(QString());
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry URLs are accepted; anything else is refused at the window.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  // LocalFileNames turns the dropped URLs into names, and the signal hands them to whoever adds
  // them to the playlist.
  emit FilesDropped(LocalFileNames(*event->mimeData()));
  event->acceptProposedAction();
}

void MainWindow::Play() {
  TCore& engine = *state_.Engine;
  // Only a paused or stopped engine is started, so pressing play while playing does not restart
  // the entry, and with nothing loaded nothing happens.
  if (engine.PlayState != kNothingLoaded && engine.PlayState != kPlaying) engine.Play();
}

void MainWindow::Pause() { state_.Engine->Pause(); }

void MainWindow::Stop() { state_.Engine->Stop(); }

void MainWindow::CycleRepeatMode() {
  // The cycle is Off, All, Track, then Off again, and the button and panel label both show the new
  // mode.
  switch (state_.RepeatMode) {
    case RepeatModes::Off: state_.RepeatMode = RepeatModes::All; break;
    case RepeatModes::All: state_.RepeatMode = RepeatModes::Track; break;
    case RepeatModes::Track: state_.RepeatMode = RepeatModes::Off; break;
  }
  ShowRepeatMode();
}

void MainWindow::ShowRepeatMode() {
  repeatButton_->setText(RepeatCaption(state_.RepeatMode));
  repeatLabel_->setText(RepeatCaption(state_.RepeatMode));
}

void MainWindow::ToggleEqualizer() {
  // The flag flips first, so the caption, the label colour and the emitted value all carry the new
  // state.
  state_.EqualizerShown = !state_.EqualizerShown;
  ShowEqualizerToggle(state_.EqualizerShown);
  emit EqualizerToggled(state_.EqualizerShown);
}

void MainWindow::ShowEqualizerToggle(bool shown) {
  equalizerButton_->setText(shown ? QStringLiteral("ЭквВкл") : QStringLiteral("ЭквВык"));
  SetLabelOn(equalizerLabel_, shown);
}

void MainWindow::SetRoundButtons(bool round) {
  // Only these eight body buttons change corners; the menu, minimise, close and about buttons keep
  // theirs.
  for (GlassButton* b : {playButton_, pauseButton_, stopButton_, openFilesButton_, repeatButton_, equalizerButton_,
                         playlistButton_, dynamicAddButton_}) {
    b->SetCornerRadius(round ? 7 : 0);
  }
}

void MainWindow::TogglePlaylist() {
  // ShowPlaylistToggle writes state_.PlaylistShown, so the emit after it sends the new value;
  // swapping these two lines would send the old one.
  ShowPlaylistToggle(!state_.PlaylistShown);
  emit PlaylistToggled(state_.PlaylistShown);
}

// Callable from outside to show a playlist state without emitting PlaylistToggled.
void MainWindow::ShowPlaylistToggle(bool shown) {
  state_.PlaylistShown = shown;
  playlistButton_->setText(shown ? QStringLiteral("Пл Вкл") : QStringLiteral("Пл Вык"));
  SetLabelOn(playlistLabel_, shown);
}

void MainWindow::ToggleDynamicAdd() {
  state_.DynamicAdd = !state_.DynamicAdd;
  dynamicAddButton_->setText(state_.DynamicAdd ? QStringLiteral("ДД Вкл") : QStringLiteral("ДД Вык"));
  SetLabelOn(dynamicAddLabel_, state_.DynamicAdd);
}

void MainWindow::RestoreDynamicAdd(bool on) {
  // Set to the opposite and then toggled, so the flag ends at `on` and the caption and label
  // follow through the one toggle path. With on true: false, then toggled to true and "ДД Вкл".
  state_.DynamicAdd = !on;
  ToggleDynamicAdd();
}

void MainWindow::ShowMainMenu() {
  // The window is top-level, so x() and y() place the menu on screen, opening 20 pixels below the
  // top of the 16-pixel menu button.
  mainMenu_->popup(QPoint(x() + menuButton_->x(), y() + menuButton_->y() + 20));
}

void MainWindow::BeginSeekDrag() {
  state_.SeekDragging = true;
  // The held track colour shows that a drag is under way; FinishSeek and ApplyScheme go back to
  // the rest colour once SeekDragging is cleared.
  seekBar_->SetTrackColour(state_.Scheme.Colour(skin::kTrack.held));
}

void MainWindow::SeekByKeys(bool forward) {
  const TCore& engine = *state_.Engine;
  // A stream, or any play state below kPlaying, is not seeked from the keys.
  if (engine.PlayState < kPlaying || engine.CurrentIsStream()) return;
  // Key seeks take the same begin and commit path as a mouse drag, so the flag and the track
  // colour are set and cleared the same way.
  BeginSeekDrag();
  const int position = seekBar_->value();
  if (forward) {
    // Five seconds forward, held at the end: at 118 of 120 the bar goes to 120.
    seekBar_->setValue(position + 5 < seekBar_->maximum() ? position + 5 : seekBar_->maximum());
  } else {
    // Five seconds back, held at the start: any value from 0 to 5 goes to 0, and 6 goes to 1.
    seekBar_->setValue(position < 6 ? 0 : position - 5);
  }
  CommitSeek();
}

void MainWindow::SeekTo(double seconds) {
  // The bar shows whole seconds, but the engine gets the exact value: 12.6 puts the bar at 13 and
  // seeks to 12.6.
  seekBar_->setValue(static_cast<int>(std::lround(seconds)));
  FinishSeek(seconds);
}

void MainWindow::CommitSeek() { FinishSeek(seekBar_->value()); }

void MainWindow::FinishSeek(double seconds) {
  // With nothing loaded there is nothing to seek, but the drag state and the track colour are
  // still reset.
  if (state_.Engine->PlayState != kNothingLoaded) state_.Engine->Seek(seconds);
  state_.SeekDragging = false;
  seekBar_->SetTrackColour(state_.Scheme.Colour(skin::kTrack.rest));
  seekBar_->update();
}

int MainWindow::SeekPosition() const { return seekBar_->value(); }

int MainWindow::SeekLength() const { return seekBar_->maximum(); }

QString MainWindow::TimeDisplayText() const { return timeLabel_->text(); }

void MainWindow::SetSeekRange(int maximum) { seekBar_->setRange(0, maximum); }

void MainWindow::InstallSeekKeys(QObject* filter) { seekBar_->installEventFilter(filter); }

void MainWindow::ShowTransportState(quint8 playState) {
  const ColourScheme& s = state_.Scheme;
  // Only the button that matches the play state gets the lit colour; the other two get the plain
  // caption colour.
  const auto lit = [&](bool on) { return s.Colour(on ? skin::kLitSymbol : skin::kButtonCaption); };
  playButton_->SetFontColour(lit(playState == kPlaying));
  pauseButton_->SetFontColour(lit(playState == kPaused));
  stopButton_->SetFontColour(lit(playState == kStopped));
}

void MainWindow::SetLabelOn(QLabel* label, bool on) {
  // The on and off colours are the scheme's, so a scheme change reaches these labels through
  // ApplyScheme's calls back into here.
  SetTextColour(label, state_.Scheme.Colour(on ? skin::kLabelOn : skin::kLabelOff));
}

void MainWindow::PaintSeekThumb() {
  const QColor thumb = state_.Scheme.Colour(skin::kThumb);
  seekBar_->SetThumbSize(10, 56);
  seekBar_->SetThumbColour(thumb);
  seekBar_->SetThumbOutlineColour(thumb);
}

void MainWindow::ApplyScheme() {
  const ColourScheme& s = state_.Scheme;
  // A scheme change in the middle of a drag keeps the held colour.
  seekBar_->SetTrackColour(s.Colour(state_.SeekDragging ? skin::kTrack.held : skin::kTrack.rest));
  seekBar_->SetBackgroundColour(s.Colour(skin::kSeekField));
  SetBackground(displayPanel_, s.Colour(skin::kDisplay.background));
  for (GlassButton* b : {openFilesButton_, repeatButton_, equalizerButton_, playlistButton_, aboutButton_,
                         closeButton_, minimiseButton_, menuButton_, dynamicAddButton_, playButton_, pauseButton_,
                         stopButton_}) {
    PaintSkinButton(b, s);
  }
  ShowTransportState(state_.Engine->PlayState);  // the lit symbol over the plain caption
  PaintTitleStrip(titleStrip_, s);
  PaintBody(bodyBackground_, s);
  SetLabelOn(playlistLabel_, state_.PlaylistShown);
  // The time label is lit while it shows a time, and dimmed while it shows the at-rest text that
  // ClearNowPlaying sets.
  SetLabelOn(timeLabel_, timeLabel_->text() != QLatin1String(kTimeAtRest));
  for (QLabel* l : {volumeLabel_, static_cast<QLabel*>(repeatLabel_), bitRateLabel_}) {
    SetTextColour(l, s.Colour(skin::kLabelOn));
  }
  SetLabelOn(equalizerLabel_, state_.EqualizerShown);
  SetLabelOn(dynamicAddLabel_, state_.DynamicAdd);
  SetBackground(this, s.Colour(skin::kWindow));
  PaintSeekThumb();
  // The main menu takes the scheme's colours too, so it matches the window on a scheme change.
  StyleSkinMenu(mainMenu_, s);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  state_.Exiting = true;  // closing the main window ends the program
  QWidget::closeEvent(event);
  // Hidden in the tray, the window is not the last one to close, and Qt
  // would keep the event loop running: every exit road ends it here.
  QCoreApplication::quit();
}

}  // namespace orve
