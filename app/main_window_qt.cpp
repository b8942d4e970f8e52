/*
 * Shows a MainWindowModel as a fixed-size Qt window built from the kFormControls table, keeping
 * each control and the model's Settings in step both ways. Buttons, drops and the preview's menu
 * go to the model. Every change of the picture passes through RefreshStatus, which rewrites the
 * log box, mirrors the canvas into the preview, tells the estimate and hands points and settings
 * to the DrawingWorker thread. That worker holds the hotkey and the drawing run and reports by
 * signals, which start and stop the progress timer and turn the picture buttons off and on. The
 * constructor runs before Start, which shows the first picture and starts the worker; the status
 * and any command-line pictures wait for HotkeyReady.
 */
#include "app/main_window_qt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QUrl>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/drawing_size_dialog_qt.h"
#include "app/main_window_form.h"
#include "app/paint_program.h"
#include "app/settings_file_linux.h"
#include "base/timed_pump.h"
#include "base/whole_number.h"
#include "drawing/draw_estimate.h"
#include "preview/load_failure_text.h"

// The decorative picture (app/resources/illustration.jpg).
extern const unsigned char kIllustrationJpeg[];
extern const std::size_t kIllustrationJpeg_size;

namespace quenlo {
namespace {

// At 96 DPI, the size of the Windows window's control font.
constexpr int kFontPixels = 12;
// The family asked for; Qt falls back to another installed font when this one is missing.
constexpr char kCjkFontFamily[] = "Noto Sans CJK SC";
// How often a thinning lets the window's events in, and the run's progress is shown.
constexpr std::chrono::milliseconds kThinningPumpInterval(10);
// During a run the caption's progress is redrawn every 250 ms by progressTimer_.
constexpr int kProgressIntervalMs = 250;
// Tips stay up for 30 seconds.
constexpr int kTipShownMs = 30000;
// The blank picture that xdg-open hands to the desktop's paint program.
constexpr int kBlankPictureWidth = 800;
constexpr int kBlankPictureHeight = 600;

// Our texts keep "\r\n" line breaks, as the Windows controls want them.
QString ToQt(const std::string& text) {
  // The std::string is read as UTF-8.
  return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QImage ImageOf(const DecodedPicture& picture) {
  // A picture with no width or height gives a null QImage.
  if (picture.width <= 0 || picture.height <= 0) return QImage();
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.width; ++x) {
      const ColourValue colour = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
      // A ColourValue keeps red in its lowest byte, green in the next and blue in the third. For
      // example 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
      row[x] = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    }
  }
  return image;
}

// A window's frame in the X server's pixels: Qt's geometry is in its device-independent
// pixels, which a scaled desktop (QT_SCALE_FACTOR, Xft.dpi) multiplies by the window's ratio.
ScreenRect ScreenRectOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const qreal ratio = window.devicePixelRatioF();
  // Positions are cut down and sizes rounded up with one pixel added, so the rectangle covers the
  // whole frame. For example a width of 301 at ratio 1.5 gives 451.5, rounded up to 452, plus 1 is
  // 453.
  const auto scaled = [ratio](int value) { return static_cast<std::int32_t>(value * ratio); };
  const auto scaledUp = [ratio](int value) {
    return static_cast<std::int32_t>(std::ceil(value * ratio));
  };
  return ScreenRect{scaled(frame.x()), scaled(frame.y()), scaledUp(frame.width()) + 1,
                    scaledUp(frame.height()) + 1};
}

// The file dialog's filters: each caption shown as it is (HideNameFilterDetails), the
// patterns after it in the form Qt matches, separated by spaces.
QStringList PictureNameFilters() {
  QStringList filters;
  for (const PictureFilter& filter : kPictureFilters) {
    // Patterns "*.png;*.jpg" under a caption become "caption (*.png *.jpg)".
    filters << QString::fromUtf8(filter.caption) + QStringLiteral(" (") +
                   QString::fromUtf8(filter.patterns).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                   QLatin1Char(')');
  }
  return filters;
}

}  // namespace

// The estimate gets the model's points and settings by reference, and a test that is true while
// picture operations are refused.
MainWindowQt::MainWindowQt(MainWindowModel& model, bool printStatus)
    : model_(model),
      printStatus_(printStatus),
      estimate_(model.Points(), model.Controls(),
                [&model] { return !model.PictureOperationAllowed(); }) {
  // A stay-on-top window with title, system menu, minimise and close, and no maximise button.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  setAcceptDrops(true);
  // The tips show whether or not the window is active, as the Windows window's do.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  // The controls must exist before their values are written. The values are shown before the
  // signals are connected, so the first setText calls do not run the change handlers.
  CreateControls();
  ShowControlValues();
  ConnectControls();
  ShowCaption();
  // The timer is only set up here; OnRunStarted starts it and OnRunEnded stops it.
  progressTimer_.setInterval(kProgressIntervalMs);
  connect(&progressTimer_, &QTimer::timeout, this, &MainWindowQt::ShowProgress);
}

MainWindowQt::~MainWindowQt() {
  // The worker is told to stop, and its thread is waited for before the window's members go.
  worker_.Stop();
  worker_.wait();
}

void MainWindowQt::CreateControls() {
  setFixedSize(kFormClientWidth, kFormClientHeight);
  QFont font(QString::fromUtf8(kCjkFontFamily));
  font.setPixelSize(kFontPixels);
  setFont(font);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);

  // Group boxes first: their controls are their children, placed inside them.
  for (std::size_t i = 0; i < kFormControlCount; ++i) {
    const FormControl& control = kFormControls[i];
    if (control.kind != FormControlKind::kGroup) continue;
    auto* group = new QGroupBox(QString::fromUtf8(control.text), this);
    group->setGeometry(control.left, control.top, control.width, control.height);
    controls_.insert(control.id, group);
  }
  auto* radioGroup = new QButtonGroup(this);
  QList<QWidget*> tabOrder;
  for (std::size_t i = 0; i < kFormControlCount; ++i) {
    const FormControl& control = kFormControls[i];
    QWidget* parent = control.parent ? Control(control.parent) : this;
    const QString text = QString::fromUtf8(control.text);
    QWidget* widget = nullptr;
    switch (control.kind) {
      case FormControlKind::kGroup:
      case FormControlKind::kCanvas:  // outside the visible area; the preview shows the canvas
        continue;
      case FormControlKind::kLogBox:
        logBox_ = new QPlainTextEdit(parent);
        logBox_->setReadOnly(true);
        // Selectable with the mouse, but no stop of Tab, as on Windows.
        logBox_->setFocusPolicy(Qt::ClickFocus);
        widget = logBox_;
        break;
      case FormControlKind::kNumberBox: {
        auto* box = new QLineEdit(text, parent);
        box->setAlignment(Qt::AlignCenter);
        // A maxLength of zero or less keeps Qt's default length.
        if (control.maxLength > 0) box->setMaxLength(control.maxLength);
        // As the Windows number boxes: digits and "-" only.
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9]*")), box));
        box->setTextMargins(0, 0, 0, 0);
        widget = box;
        break;
      }
      case FormControlKind::kButton:
      case FormControlKind::kDisabledButton:
        widget = new QPushButton(text, parent);
        // A kDisabledButton is made disabled, which also keeps it out of the tab order built
        // below.
        widget->setEnabled(control.kind == FormControlKind::kButton);
        break;
      case FormControlKind::kLabel:
        widget = new QLabel(text, parent);
        break;
      case FormControlKind::kOrderList: {
        auto* list = new QComboBox(parent);
        for (const char* item : kFormOrderItems) list->addItem(QString::fromUtf8(item));
        widget = list;
        break;
      }
      case FormControlKind::kCheckBox:
        widget = new QCheckBox(text, parent);
        break;
      case FormControlKind::kRadioButton: {
        auto* radio = new QRadioButton(text, parent);
        // The control's id becomes the radio's id in the group. The group is exclusive, so ticking
        // one radio unticks the other.
        radioGroup->addButton(radio, control.id);
        widget = radio;
        break;
      }
      case FormControlKind::kIllustration: {
        auto* label = new QLabel(parent);
        DecodedPicture picture;
        DecodePicture(kIllustrationJpeg, kIllustrationJpeg_size, picture);
        label->setPixmap(QPixmap::fromImage(ImageOf(picture)));
        label->setScaledContents(true);
        // The estimate's note: a white band at the picture's foot, as on Windows.
        estimateNote_ = new QLabel(label);
        estimateNote_->setAlignment(Qt::AlignCenter);
        estimateNote_->setAutoFillBackground(true);
        // The band is one line of the window's font plus 6 pixels high and spans the label's width
        // at its bottom edge.
        const int band = QFontMetrics(this->font()).height() + 6;
        estimateNote_->setGeometry(0, control.height - band, control.width, band);
        widget = label;
        break;
      }
    }
    widget->setGeometry(control.left, control.top, control.width, control.height);
    // Drops anywhere on the window are pictures, not text for a box.
    widget->setAcceptDrops(false);
    if (const char* tip = SettingTipText(control.id)) {
      // As rich text, so that long tips wrap; shown long enough to read the longest.
      widget->setToolTip(Qt::convertFromPlainText(ToQt(tip), Qt::WhiteSpaceNormal));
      widget->setToolTipDuration(kTipShownMs);
    }
    controls_.insert(control.id, widget);
    // Only enabled widgets that take focus by Tab join the chain, linked in the table's order.
    if (widget->focusPolicy() & Qt::TabFocus && widget->isEnabled()) tabOrder << widget;
  }
  for (int i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  preview_ = new PreviewWindowQt(this);
  // No title bar shows it; it names the window for the desktop's task list and for tests.
  preview_->setWindowTitle(QString::fromUtf8(kMainWindowCaption));
  // The menu's own event loop would hold up a thinning's or a run's events until it closes.
  preview_->SetMenuAllowed([this] { return model_.PictureOperationAllowed(); });
  // Lets eventFilter see the preview's moves and resizes.
  preview_->installEventFilter(this);
}

bool MainWindowQt::eventFilter(QObject* watched, QEvent* event) {
  // The read-back passes over the preview wherever the user puts it.
  if (watched == preview_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    HandOwnAreasOver();
  }
  // The base class's answer is passed on, so the preview still gets its events.
  return QWidget::eventFilter(watched, event);
}

void MainWindowQt::ShowControlValues() {
  const Settings& values = model_.Controls();
  const auto setText = [this](int id, const std::string& text) {
    // Each id given here must be one the table creates as a number box.
    static_cast<QLineEdit*>(Control(id))->setText(QString::fromStdString(text));
  };
  setText(kFormConnectOffsetBox, values.connectOffset);
  setText(kFormNearestOffsetBox, values.nearestOffset);
  setText(kFormDelayBox, values.delay);
  setText(kFormThresholdBox, values.threshold);
  setText(kFormStrengthBox, values.strength);
  static_cast<QComboBox*>(Control(kFormOrderList))->setCurrentIndex(values.orderIndex);
  static_cast<QCheckBox*>(Control(kFormStraightLinesBox))->setChecked(values.straightLines);
  // Only the radio for the saved scan order is ticked; the exclusive group unticks the other.
  static_cast<QRadioButton*>(
      Control(values.scan == ScanOrder::kRows ? kFormRowsRadio : kFormColumnsRadio))
      ->setChecked(true);
  preview_->SetTicked(PreviewMenuItem::kFastStrokes, values.fastStrokes);
  preview_->SetTicked(PreviewMenuItem::kToleranceOnePixel, values.toleranceOnePixel);
}

void MainWindowQt::ConnectControls() {
  Settings& values = model_.Controls();
  // The handler keeps a reference into the model's Settings, so the model must outlive this
  // window. Each edit stores the text, hands the run input to the worker and tells the estimate.
  const auto follow = [this](int id, std::string& value) {
    connect(static_cast<QLineEdit*>(Control(id)), &QLineEdit::textChanged, this,
            [this, &value](const QString& text) {
              value = text.toStdString();
              OnDrawingSettingChanged();
            });
  };
  follow(kFormConnectOffsetBox, values.connectOffset);
  follow(kFormNearestOffsetBox, values.nearestOffset);
  follow(kFormDelayBox, values.delay);
  follow(kFormThresholdBox, values.threshold);
  follow(kFormStrengthBox, values.strength);
  connect(static_cast<QComboBox*>(Control(kFormOrderList)), &QComboBox::currentIndexChanged, this,
          [this, &values](int index) {
            values.orderIndex = index;
            OnDrawingSettingChanged();
          });
  connect(static_cast<QCheckBox*>(Control(kFormStraightLinesBox)), &QCheckBox::toggled, this,
          [this, &values](bool ticked) {
            values.straightLines = ticked;
            OnDrawingSettingChanged();
          });
  // Only the rows radio is connected: toggled fires on untick too, which records columns.
  connect(
      static_cast<QRadioButton*>(Control(kFormRowsRadio)), &QRadioButton::toggled, this,
      [&values](bool ticked) { values.scan = ticked ? ScanOrder::kRows : ScanOrder::kColumns; });
  connect(static_cast<QCheckBox*>(Control(kFormPreviewBox)), &QCheckBox::toggled, this,
          &MainWindowQt::OnPreviewToggled);
  // However the preview goes (Esc, "关闭"), "显示预览" follows.
  connect(preview_, &PreviewWindowQt::VisibilityChanged, this, [this](bool visible) {
    static_cast<QCheckBox*>(Control(kFormPreviewBox))->setChecked(visible);
    HandOwnAreasOver();
  });
  connect(preview_, &PreviewWindowQt::FilesDropped, this,
          [this](const std::vector<std::string>& paths) { DropPictures(paths); });
  // A menu tick changes only the run's input, so the worker gets it without a new estimate.
  connect(preview_, &PreviewWindowQt::TickChanged, this,
          [this, &values](PreviewMenuItem item, bool ticked) {
            (item == PreviewMenuItem::kFastStrokes ? values.fastStrokes
                                                   : values.toleranceOnePixel) = ticked;
            HandRunInputOver();
          });
  connect(preview_, &PreviewWindowQt::DrawingSizeRequested, this,
          &MainWindowQt::OnDrawingSizeRequested);

  const auto onClick = [this](int id, auto handler) {
    connect(static_cast<QPushButton*>(Control(id)), &QPushButton::clicked, this, handler);
  };
  onClick(kFormOpenPaintButton, [this] { OnOpenPaintClicked(); });
  onClick(kFormLoadButton, [this] { OnLoadClicked(); });
  onClick(kFormBlackWhiteButton, [this] {
    // The status is redrawn only when the picture changed.
    if (model_.BlackWhite()) RefreshStatus();
  });
  onClick(kFormInvertButton, [this] {
    if (model_.Invert()) RefreshStatus();
  });
  onClick(kFormThinButton, [this] { OnThinClicked(); });

  connect(&worker_, &DrawingWorker::HotkeyReady, this, &MainWindowQt::OnHotkeyReady);
  // Without a hotkey the window cannot start runs: the reason goes to stderr, the user sees the
  // failure text and the window closes.
  connect(&worker_, &DrawingWorker::HotkeyFailed, this, [this](const QString& reason) {
    std::fprintf(stderr, "quenlo: %s\n", reason.toLocal8Bit().constData());
    ReportFailure(kHotkeyFailureText);
    close();
  });
  connect(&worker_, &DrawingWorker::LogReplaced, this,
          [this](const QString& text) { logBox_->setPlainText(ToQt(text.toStdString())); });
  // Appends at the end and leaves the cursor there, so the box keeps showing the newest text.
  connect(&worker_, &DrawingWorker::LogAppended, this, [this](const QString& piece) {
    logBox_->moveCursor(QTextCursor::End);
    logBox_->insertPlainText(ToQt(piece.toStdString()));
    logBox_->moveCursor(QTextCursor::End);
  });
  connect(&worker_, &DrawingWorker::RunStarted, this, &MainWindowQt::OnRunStarted);
  connect(&worker_, &DrawingWorker::RunEnded, this, &MainWindowQt::OnRunEnded);
  connect(&worker_, &DrawingWorker::StartRefused, this, &MainWindowQt::OnStartRefused);
  connect(&estimate_, &RunEstimateQt::NoteChanged, this, [this](const QString& note) {
    estimateNote_->setText(note);
    PrintForTests("estimate: " + note);
  });
  connect(&worker_, &DrawingWorker::InputThroughChanged, this, &MainWindowQt::SetInputThrough);
}

void MainWindowQt::Start(const std::vector<std::string>& commandLinePictures) {
  // The notice opens without blocking, so Start goes on at once; the box deletes itself when
  // closed.
  auto* notice = new QMessageBox(QMessageBox::NoIcon, QString::fromUtf8(kMessageBoxCaption),
                                 QString::fromUtf8(kNoticeText), QMessageBox::Ok, this);
  notice->setAttribute(Qt::WA_DeleteOnClose);
  notice->open();
  // The controls as the settings file gave them, for tests that look for them after a restart.
  PrintForTests("settings: " + QString::fromStdString(SettingsText(model_.Controls(),
                                                                  FolderStyle::kPosix))
                                   .remove(QLatin1Char('\r'))
                                   .replace(QLatin1Char('\n'), QStringLiteral(" | ")));
  model_.ShowFirstPicture();
  estimate_.PictureChanged();
  // The status and the command line's pictures wait for the hotkey, whose name the texts carry.
  commandLinePictures_ = commandLinePictures;
  HandOwnAreasOver();
  // The worker thread starts first; the ToggleListener then gets the worker, a way to read the
  // current points and the test printer.
  worker_.start();
  toggle_ = new ToggleListener(
      worker_, [this] { return model_.Points(); },
      [this](const QString& line) { PrintForTests(line); }, this);
  toggle_->Listen();
}

void MainWindowQt::OnHotkeyReady(const QString& name) {
  model_.SetHotkeyName(name.toStdString());
  ShowCaption();
  RefreshStatus();
  // A moved-from vector has no set contents; clearing it makes sure a later HotkeyReady loads
  // nothing again.
  const std::vector<std::string> pictures = std::move(commandLinePictures_);
  commandLinePictures_.clear();
  if (!pictures.empty()) LoadPictures(pictures);
}

void MainWindowQt::RefreshStatus() {
  const std::string status = model_.StatusLogText();
  logBox_->setPlainText(ToQt(status));
  // The preview gets a copy of the canvas's picture as a QImage.
  preview_->Mirror(ImageOf(model_.WorkingCanvas().Picture()));
  estimate_.PictureChanged();
  HandRunInputOver();
  PrintForTests("status: " + ToQt(status).replace(QLatin1Char('\n'), QStringLiteral(" | ")));
}

void MainWindowQt::PrintForTests(const QString& line) const {
  if (!printStatus_) return;
  // Flushed at once, so a test reading standard output line by line sees each line when it
  // happens.
  std::printf("%s\n", line.toStdString().c_str());
  std::fflush(stdout);
}

void MainWindowQt::ShowCaption(const QString& prefix) {
  const QString caption = prefix + QString::fromStdString(model_.Caption());
  // An unchanged caption is neither set nor printed, so frequent pump calls print only real
  // changes.
  if (caption == windowTitle()) return;
  setWindowTitle(caption);
  PrintForTests("caption: " + caption);
}

void MainWindowQt::ReportFailure(const std::string& message) {
  PrintForTests("message: " + ToQt(message).replace(QLatin1Char('\n'), QStringLiteral(" | ")));
  QMessageBox::warning(this, QString::fromUtf8(kMessageBoxCaption), ToQt(message));
}

void MainWindowQt::LoadPictures(const std::vector<std::string>& paths) {
  // An empty path list while busy falls through to the model, which returns nothing to show.
  if (!model_.PictureOperationAllowed() && !paths.empty()) {
    // As on Windows: a drop while the picture is worked on is not lost without a word.
    std::string named;
    // The paths are joined by "\r\n"; for example "a.png" and "b.png" become "a.png\r\nb.png".
    for (const std::string& path : paths) named += (named.empty() ? "" : "\r\n") + path;
    ReportFailure(BusyText(named));
    return;
  }
  const MainWindowModel::LoadResult result = model_.LoadPictures(paths);
  if (result.loaded) {
    // The file dialog opens where the picture came from, whichever road it took.
    const QFileInfo file(QString::fromStdString(paths.front()));
    // The folder is taken from the first path made absolute.
    model_.Controls().lastFolder = file.absolutePath().toStdString();
    RefreshStatus();
  }
  if (!result.failureMessage.empty()) ReportFailure(result.failureMessage);
}

void MainWindowQt::OnLoadClicked() {
  if (!model_.PictureOperationAllowed()) return;
  QFileDialog dialog(this, QString(), QString::fromStdString(model_.Controls().lastFolder));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(PictureNameFilters());
  // A cancelled dialog or one with no file chosen loads nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString file = dialog.selectedFiles().front();
  LoadPictures({file.toStdString()});
}

void MainWindowQt::OnOpenPaintClicked() {
  if (!model_.PictureOperationAllowed()) return;
  // The lookup returns a program's full path on PATH, or an empty string when none is found.
  const PaintLaunch launch = ChoosePaintLaunch([](const std::string& name) {
    return QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
  });
  const QString program = QString::fromStdString(launch.path);
  switch (launch.kind) {
    case PaintLaunch::Kind::kProgram:
      if (!QProcess::startDetached(program, {})) ReportFailure(PaintFailureText(launch.path));
      return;
    case PaintLaunch::Kind::kBlankPicture: {
      // The file stays for the paint program to open (and perhaps save) after we are gone.
      QTemporaryFile blank(QDir::temp().filePath(QStringLiteral("quenlo-blank-XXXXXX.png")));
      blank.setAutoRemove(false);
      QImage white(kBlankPictureWidth, kBlankPictureHeight, QImage::Format_RGB32);
      white.fill(Qt::white);
      // Each step runs only if the one before it worked, and any failure gives the same message.
      if (!blank.open() || !white.save(&blank, "PNG") ||
          !QProcess::startDetached(program, {blank.fileName()})) {
        ReportFailure(PaintFailureText(launch.path));
      }
      return;
    }
    case PaintLaunch::Kind::kNone:
      ReportFailure(PaintProgramsMissingText());
      return;
  }
}

void MainWindowQt::OnThinClicked() {
  if (!model_.PictureOperationAllowed()) return;
  // The wait cursor and the worker's picture-busy flag are set for the length of the thinning.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  worker_.SetPictureBusy(true);
  std::string prefix;
  TimedPump pump(
      [&] {
        ShowCaption(QString::fromStdString(prefix));
        QCoreApplication::processEvents();
      },
      kThinningPumpInterval);
  model_.Thin([&](const std::string& progress) {
    // The prefix is captured by reference and updated before each pump call.
    prefix = progress;
    pump();
  });
  worker_.SetPictureBusy(false);
  QApplication::restoreOverrideCursor();
  // The caption is redrawn without the progress prefix, then the thinned picture's status is
  // shown.
  ShowCaption();
  RefreshStatus();
}

void MainWindowQt::OnPreviewToggled(bool shown) {
  preview_->setVisible(shown);
  HandOwnAreasOver();
}

void MainWindowQt::OnDrawingSizeRequested() {
  if (!model_.PictureOperationAllowed()) return;
  DrawingSize size = model_.Controls().drawingSize;
  // The model reloads at the chosen size; a success redraws the status, a failure is reported, and
  // the dialog is told whether it loaded.
  ChooseDrawingSizeQt(this, size, [this](const DrawingSize& chosen) {
    const MainWindowModel::LoadResult result = model_.ChangeDrawingSize(chosen);
    if (result.loaded) RefreshStatus();
    if (!result.failureMessage.empty()) ReportFailure(result.failureMessage);
    return result.loaded;
  });
}

void MainWindowQt::HandRunInputOver() {
  // The delay goes over as its text, as the box holds it.
  worker_.SetRunInput(model_.Points(), model_.ReadDrawSettings(), model_.Controls().delay);
}

void MainWindowQt::OnDrawingSettingChanged() {
  HandRunInputOver();
  estimate_.SettingChanged();
}

void MainWindowQt::OnStartRefused() {
  const std::string text = model_.HotkeyRefusalText();
  if (text.empty()) return;  // the thinning ended meanwhile
  logBox_->setPlainText(ToQt(text));
  PrintForTests("log: " + ToQt(text).replace(QLatin1Char('\n'), QStringLiteral(" | ")));
}

void MainWindowQt::HandOwnAreasOver() {
  // The main window's frame is always listed; the preview's only while it is shown.
  std::vector<ScreenRect> areas{ScreenRectOf(*this)};
  if (preview_->isVisible()) areas.push_back(ScreenRectOf(*preview_));
  worker_.SetOwnWindowAreas(std::move(areas));
}

void MainWindowQt::OnRunStarted() {
  // The total, the delay and the cost per move are fixed at the start; paceFrom_ is cleared so
  // ShowProgress measures this run only.
  runTotalMoves_ = estimate_.CountForRun().Total();
  runDelay_ = ReadWholeNumberLeniently(model_.Controls().delay);
  costAtStart_ = estimate_.CostPerMove(runDelay_);
  paceFrom_ = {};
  model_.SetRunInProgress(true);
  EnablePictureButtons(false);
  runStartedAt_ = QDateTime::currentMSecsSinceEpoch();
  progressTimer_.start();
  PrintForTests("run: started");
}

void MainWindowQt::ShowProgress() {
  // The moves left at the pace kept since the first moves came in; before enough of them to
  // say (the run's start takes a hand-over and a plan), at the cost of a move known at the start.
  const std::int64_t done = worker_.MovesSoFar();
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // The first tick with moves sets the pace's start. For example, done 40 at 1000 ms and later 540
  // at 3000 ms gives 500 paced moves. If 500 reaches kMinMovesMeasured, that is 1000 × 2000 / 500
  // = 4000 µs a move.
  if (paceFrom_.moves == 0 && done > 0) paceFrom_ = {done, now};
  const std::int64_t paced = done - paceFrom_.moves;
  const double microsecondsPerMove =
      paceFrom_.moves > 0 && paced >= MoveCostMeter::kMinMovesMeasured
          ? 1000.0 * static_cast<double>(now - paceFrom_.at) / static_cast<double>(paced)
          : costAtStart_;
  const std::int64_t remaining =
      EstimateMilliseconds(std::max<std::int64_t>(runTotalMoves_ - done, 0), microsecondsPerMove);
  ShowCaption(QString::fromStdString(ProgressCaptionPrefix(done, runTotalMoves_, remaining)));
}

void MainWindowQt::EnablePictureButtons(bool enabled) {
  for (const int id : {kFormOpenPaintButton, kFormLoadButton, kFormBlackWhiteButton,
                       kFormInvertButton, kFormThinButton}) {
    Control(id)->setEnabled(enabled);
  }
}

void MainWindowQt::OnRunEnded() {
  // The end undoes each step of OnRunStarted, and the estimate learns the run's delay, moves and
  // duration in ms.
  progressTimer_.stop();
  model_.SetRunInProgress(false);
  EnablePictureButtons(true);
  estimate_.RunEnded(runDelay_, worker_.LastRunMoves(),
                     QDateTime::currentMSecsSinceEpoch() - runStartedAt_);
  ShowCaption();
  PrintForTests("run: ended");
}

void MainWindowQt::SetInputThrough(bool through) {
  for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(preview_)}) {
    if (QWindow* handle = window->windowHandle()) {
      // A window with no native handle yet is skipped; the others pass input through while the
      // worker asks.
      handle->setFlag(Qt::WindowTransparentForInput, through);
    }
  }
}

void MainWindowQt::closeEvent(QCloseEvent* event) {
  // closed_ makes the save, the stop and the hide happen once, even if a close comes again.
  if (!closed_) {
    closed_ = true;
    SaveSettingsFileAt(LinuxSettingsFilePath(), model_.Controls());
    // A run in progress stops and lets the button go; the thread ends with it.
    worker_.Stop();
    preview_->hide();
  }
  event->accept();
  // The whole application quits with this window, the preview too.
  QApplication::quit();
}

void MainWindowQt::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry URLs are accepted.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindowQt::dropEvent(QDropEvent* event) {
  const std::vector<std::string> paths = LocalPathsOf(*event->mimeData());
  event->acceptProposedAction();
  DropPictures(paths);
}

void MainWindowQt::DropPictures(const std::vector<std::string>& paths) {
  // After the drop's own events are over: a message box must not block the drag source.
  QTimer::singleShot(0, this, [this, paths] { LoadPictures(paths); });
}

void MainWindowQt::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Each move or show of the window sends its new area to the worker.
  HandOwnAreasOver();
}

void MainWindowQt::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  HandOwnAreasOver();
}

}  // namespace quenlo
