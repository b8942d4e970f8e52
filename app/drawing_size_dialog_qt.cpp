/*
 * Builds the drawing-size dialog from the kDrawingSizeControls table, placing each widget at the
 * table's fixed geometry. Every widget but a label is kept in widgets_, keyed by its control id.
 * Construction fills the boxes and ticks a radio from the size in force. OK reads the ticked
 * choice into a DrawingSize and hands it to the apply callback. Only when apply succeeds is the
 * size stored and the dialog accepted; ChooseDrawingSizeQt then copies it out.
 */
#include "app/drawing_size_dialog_qt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "preview/preview_form.h"

namespace quenlo {
namespace {

class DrawingSizeDialog : public QDialog {
 public:
  DrawingSizeDialog(QWidget* owner, const DrawingSize& size,
                    const std::function<bool(const DrawingSize&)>& apply)
      : QDialog(owner), size_(size), apply_(apply) {
    setWindowTitle(QString::fromUtf8(kDrawingSizeCaption));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFixedSize(kDrawingSizeClientWidth, kDrawingSizeClientHeight);
    choices_ = new QButtonGroup(this);
    choices_->setExclusive(true);
    // The table must hold every id that Box and Radio look up, since widgets_.value returns null
    // for a missing key.
    for (const DrawingSizeFormControl& control : kDrawingSizeControls) CreateControl(control);
    // Runs only after every control exists, as it reaches all three boxes and the radios.
    ShowChoice(size_);
  }

  const DrawingSize& Size() const { return size_; }

 protected:
  // Installed only on the number boxes, so watched is a box. Focus into the percent box ticks
  // Scale, and focus into either fit box ticks Fit.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Typing into a choice's box chooses it.
    if (event->type() == QEvent::FocusIn) {
      if (watched == Box(DrawingSizeControl::kScalePercentBox)) {
        Radio(DrawingSizeControl::kScaleRadio)->setChecked(true);
      } else if (watched == Box(DrawingSizeControl::kFitWidthBox) ||
                 watched == Box(DrawingSizeControl::kFitHeightBox)) {
        Radio(DrawingSizeControl::kFitRadio)->setChecked(true);
      }
    }
    // Forwarded rather than consumed, so the box still takes the focus.
    return QDialog::eventFilter(watched, event);
  }

 private:
  void CreateControl(const DrawingSizeFormControl& control) {
    const QString text = QString::fromUtf8(control.text);
    QWidget* widget = nullptr;
    switch (control.control) {
      case DrawingSizeControl::kOwnSizeRadio:
      case DrawingSizeControl::kFitRadio:
      case DrawingSizeControl::kScaleRadio: {
        auto* radio = new QRadioButton(text, this);
        choices_->addButton(radio);
        widget = radio;
        break;
      }
      case DrawingSizeControl::kFitWidthBox:
      case DrawingSizeControl::kFitHeightBox:
      case DrawingSizeControl::kScalePercentBox: {
        auto* box = new QLineEdit(this);
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(kDrawingSizeBoxLength);
        // Digits only, and an empty box is allowed; ranges are checked at OK by the parse
        // functions.
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
        box->installEventFilter(this);
        widget = box;
        break;
      }
      case DrawingSizeControl::kLabel:
        widget = new QLabel(text, this);
        break;
      case DrawingSizeControl::kOkButton: {
        auto* ok = new QPushButton(text, this);
        ok->setDefault(true);  // Enter
        connect(ok, &QPushButton::clicked, this, &DrawingSizeDialog::OnOk);
        widget = ok;
        break;
      }
      case DrawingSizeControl::kCancelButton: {
        auto* cancel = new QPushButton(text, this);
        // Without this, Cancel would become the default while focused, and Enter would cancel
        // instead of pressing OK.
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        widget = cancel;
        break;
      }
    }
    widget->setGeometry(control.left, control.top, control.width, control.height);
    // Labels are never looked up, and several of them would share the kLabel key in the map.
    if (control.control != DrawingSizeControl::kLabel) widgets_.insert(control.control, widget);
  }

  QRadioButton* Radio(DrawingSizeControl control) const {
    // The static_cast relies on the table pairing each radio id with a QRadioButton.
    return static_cast<QRadioButton*>(widgets_.value(control));
  }
  QLineEdit* Box(DrawingSizeControl control) const {
    return static_cast<QLineEdit*>(widgets_.value(control));
  }
  std::string BoxText(DrawingSizeControl control) const {
    return Box(control)->text().toStdString();
  }

  // The boxes of choices not in force show the defaults. For example, a kScale size at 50 percent
  // shows 50, the default fit numbers, and a ticked Scale.
  void ShowChoice(const DrawingSize& size) {
    const bool fit = size.mode == DrawingSize::Mode::kFit;
    const bool scale = size.mode == DrawingSize::Mode::kScale;
    Box(DrawingSizeControl::kFitWidthBox)
        ->setText(QString::number(fit ? size.fitWidth : kDefaultFitWidth));
    Box(DrawingSizeControl::kFitHeightBox)
        ->setText(QString::number(fit ? size.fitHeight : kDefaultFitHeight));
    Box(DrawingSizeControl::kScalePercentBox)
        ->setText(QString::number(scale ? size.percent : kDefaultScalePercent));
    Radio(fit     ? DrawingSizeControl::kFitRadio
          : scale ? DrawingSizeControl::kScaleRadio
                  : DrawingSizeControl::kOwnSizeRadio)
        ->setChecked(true);
  }

  // The size the controls describe; false when the ticked choice's numbers are no size.
  bool ReadChoice(DrawingSize& size) const {
    if (Radio(DrawingSizeControl::kFitRadio)->isChecked()) {
      // Boxes holding 800 and 600 give "800x600", the text form handed to ParseFitText.
      return ParseFitText(BoxText(DrawingSizeControl::kFitWidthBox) + "x" +
                              BoxText(DrawingSizeControl::kFitHeightBox),
                          size);
    }
    if (Radio(DrawingSizeControl::kScaleRadio)->isChecked()) {
      return ParseScaleText(BoxText(DrawingSizeControl::kScalePercentBox), size);
    }
    // The own-size choice, or no ticked radio, yields a default DrawingSize and never fails.
    size = DrawingSize();
    return true;
  }

  void OnOk() {
    DrawingSize chosen;
    if (!ReadChoice(chosen)) {
      // The dialog stays open with the typed numbers kept.
      QApplication::beep();
      return;
    }
    if (!apply_(chosen)) {
      // The controls go back to size_, the size still in force, and the dialog stays open.
      ShowChoice(size_);
      return;
    }
    // size_ changes only after apply succeeded, so Size() after exec is the size put in force.
    size_ = chosen;
    accept();
  }

  DrawingSize size_;
  // A reference to the caller's function, valid while ChooseDrawingSizeQt runs, which covers the
  // local dialog's whole life.
  const std::function<bool(const DrawingSize&)>& apply_;
  QButtonGroup* choices_ = nullptr;
  QMap<DrawingSizeControl, QWidget*> widgets_;
};

}  // namespace

bool ChooseDrawingSizeQt(QWidget* owner, DrawingSize& size,
                         const std::function<bool(const DrawingSize&)>& apply) {
  DrawingSizeDialog dialog(owner, size, apply);
  // Cancel, Esc or closing give Rejected, leaving `size` untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  size = dialog.Size();
  return true;
}

}  // namespace quenlo
