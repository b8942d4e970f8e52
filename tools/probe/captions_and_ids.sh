# The windows' captions, the notice box's texts and the main window's control ids for the
# scripts that drive the program (end-to-end tests, the headless demo, the benchmarks). They
# are read from the program's own sources, where each is written once; sourced by drive.sh.
#
#   MAIN       the main window's caption (without the hotkey suffix)
#   SKETCHPAD_CAPTION  the practice canvas's caption
#   BOX        the caption of the program's message boxes; NOTICE the start-up notice's text
#   MESSAGE_TEXT  the id of a message box's text (the window system's)
#   LOG_BOX DELAY_BOX STRAIGHT_LINES LOAD_BUTTON PREVIEW_BOX  main window controls
#   control_id NAME  any other control: the id of FormControlId kFormNAME, named without "Form"
#                    (e.g. kThresholdBox)
#   SIZE_DIALOG  the drawing-size dialog's caption, and its controls OWN_SIZE_RADIO FIT_RADIO
#                SCALE_RADIO FIT_WIDTH FIT_HEIGHT SCALE_PERCENT, OK_BUTTON (IDOK)
SOURCE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# wide_constant FILE NAME: the text of `NAME[] = L"..."` in FILE (relative to SOURCE_ROOT);
# utf8_constant the same for `NAME[] = "..."`.
wide_constant() { sed -n "s/.*[^A-Za-z0-9_]$2\[\] = L\"\(.*\)\";.*/\1/p" "$SOURCE_ROOT/$1" | head -n 1; }
utf8_constant() { sed -n "s/.*[^A-Za-z0-9_]$2\[\] = \"\(.*\)\";.*/\1/p" "$SOURCE_ROOT/$1" | head -n 1; }

# id_in FILE NAME: the value of the enumerator `NAME = number,` in FILE.
id_in() { sed -n "s/^ *$2 = \([0-9]*\),.*/\1/p" "$SOURCE_ROOT/$1"; }
control_id() { id_in app/main_window_form.h "kForm${1#k}"; }

MAIN=$(utf8_constant app/main_window_form.h kMainWindowCaption)
SKETCHPAD_CAPTION=$(wide_constant tools/sketchpad/sketchpad_win.cpp kCaption)
BOX=$(utf8_constant app/main_window_form.h kMessageBoxCaption)
NOTICE=$(utf8_constant app/main_window_form.h kNoticeText)
MESSAGE_TEXT=65535
LOG_BOX=$(control_id kLogBox)
DELAY_BOX=$(control_id kDelayBox)
STRAIGHT_LINES=$(control_id kStraightLinesBox)
LOAD_BUTTON=$(control_id kLoadButton)
PREVIEW_BOX=$(control_id kPreviewBox)
SIZE_DIALOG=$(wide_constant preview/drawing_size_dialog_win.h kDrawingSizeDialogCaption)
OWN_SIZE_RADIO=$(id_in preview/drawing_size_dialog_win.h kOwnSizeRadio)
FIT_RADIO=$(id_in preview/drawing_size_dialog_win.h kFitRadio)
SCALE_RADIO=$(id_in preview/drawing_size_dialog_win.h kScaleRadio)
FIT_WIDTH=$(id_in preview/drawing_size_dialog_win.h kFitWidthBox)
FIT_HEIGHT=$(id_in preview/drawing_size_dialog_win.h kFitHeightBox)
SCALE_PERCENT=$(id_in preview/drawing_size_dialog_win.h kScalePercentBox)
OK_BUTTON=1

for name in MAIN SKETCHPAD_CAPTION BOX NOTICE LOG_BOX DELAY_BOX STRAIGHT_LINES LOAD_BUTTON \
  PREVIEW_BOX SIZE_DIALOG OWN_SIZE_RADIO FIT_RADIO SCALE_RADIO FIT_WIDTH FIT_HEIGHT SCALE_PERCENT; do
  if [ -z "${!name}" ]; then
    echo "FAIL: $name not found in the sources (tools/probe/captions_and_ids.sh)" >&2
    exit 1
  fi
done
unset name
