/* The host dialog's template: its layout in dialog units, its texts, and the ids of
 * the dialog, its engine frame and the program icon. The Windows resource compiler
 * reads it for the program's DIALOG resource and the Qt dialog lays itself out from
 * it, so both programs show the same dialog.
 *
 * Dialog units scale with the dialog's font: one horizontal unit is a quarter of the
 * font's average character width, one vertical unit an eighth of its height. So the
 * dialog keeps its proportions whatever font size and screen density the system uses.
 */
#ifndef DIALOGHOST_DIALOG_TEMPLATE_H
#define DIALOGHOST_DIALOG_TEMPLATE_H

#define DIALOGHOST_DIALOG_ID 102
#define DIALOGHOST_ICON_ID 128
/* The engine's frame is the dialog's one control without an id of its own. */
#define DIALOGHOST_FRAME_ID -1

#define DIALOGHOST_CAPTION "dialoghost"
#define DIALOGHOST_FONT_POINTS 8
#define DIALOGHOST_FONT_FAMILY "MS Shell Dlg"
#define DIALOGHOST_OK_TEXT "ОК"
#define DIALOGHOST_CANCEL_TEXT "Отмена"

/* Client area; then each control as x, y, width, height. */
#define DIALOGHOST_DIALOG_WIDTH 267
#define DIALOGHOST_DIALOG_HEIGHT 195
#define DIALOGHOST_OK_BUTTON 73, 173, 50, 14
#define DIALOGHOST_CANCEL_BUTTON 131, 173, 50, 14
/* The black-framed area the engine draws into. */
#define DIALOGHOST_ENGINE_FRAME 17, 11, 233, 153

#ifndef RC_INVOKED
namespace dialoghost {

struct DialogUnitRect {
  int x, y, width, height;
};

inline constexpr int kDialogWidth = DIALOGHOST_DIALOG_WIDTH;
inline constexpr int kDialogHeight = DIALOGHOST_DIALOG_HEIGHT;
inline constexpr int kDialogFontPoints = DIALOGHOST_FONT_POINTS;
inline constexpr const char* kDialogFontFamily = DIALOGHOST_FONT_FAMILY;

inline constexpr DialogUnitRect kOkButton{DIALOGHOST_OK_BUTTON};
inline constexpr DialogUnitRect kCancelButton{DIALOGHOST_CANCEL_BUTTON};
inline constexpr DialogUnitRect kEngineFrame{DIALOGHOST_ENGINE_FRAME};

inline constexpr int kProgramIconId = DIALOGHOST_ICON_ID;

}  // namespace dialoghost
#endif

#endif
