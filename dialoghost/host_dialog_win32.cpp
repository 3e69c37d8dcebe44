#include "host_dialog_win32.h"

#include <set>
#include <string>

#include "dialog_template.h"
#include "engine_frame.h"
#include "kivrel.h"

namespace dialoghost {

namespace {

constexpr UINT_PTR kRefreshTimerId = 1111;

// What the dialog keeps between its messages.
struct HostDialog {
  HICON bigIcon = nullptr;    // title bar, task bar, the minimised dialog
  HICON smallIcon = nullptr;  // system menu
};

std::wstring SystemText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || !text) return L"error " + std::to_wstring(error);
  std::wstring result(text, length);
  LocalFree(text);
  while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' || result.back() == L' '))
    result.pop_back();
  return result;
}

// "dialoghost: <call> failed: <the system's text>" in the engine's log, the first time
// `call` fails; it reads GetLastError, so it comes straight after the failed call.
void LogFailedCall(const wchar_t* call) {
  const DWORD error = GetLastError();
  static std::set<std::wstring> reported;  // the dialog's one thread is the only caller
  if (!reported.insert(call).second) return;
  std::wstring line = std::wstring(L"dialoghost: ") + call + L" failed: " + SystemText(error);
  kvLog(line.data());
}

// One of the system's icon sizes of the program icon. Shared icons are freed by the
// system; the metrics give 0 only where there is no such size, and LoadImageW then
// takes the resource's own.
HICON LoadProgramIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
  auto* icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(DIALOGHOST_ICON_ID),
                                             IMAGE_ICON, GetSystemMetrics(widthMetric),
                                             GetSystemMetrics(heightMetric), LR_SHARED));
  if (!icon) LogFailedCall(L"LoadImageW");
  return icon;
}

HostDialog* HostOf(HWND dialog) {
  return reinterpret_cast<HostDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

INT_PTR InitDialog(HWND dialog, HostDialog* host) {
  // SetWindowLongPtrW answers the previous value, 0 here, so only the error tells.
  SetLastError(ERROR_SUCCESS);
  if (SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(host)) == 0 &&
      GetLastError() != ERROR_SUCCESS)
    LogFailedCall(L"SetWindowLongPtrW");
  // WM_SETICON answers the icon it replaced, never a failure.
  if (host->bigIcon)
    SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(host->bigIcon));
  if (host->smallIcon)
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(host->smallIcon));

  // Ticks keep coming while the dialog is minimised, so the engine keeps working. The
  // timer ends with the dialog.
  if (SetTimer(dialog, kRefreshTimerId, kRefreshMs, nullptr) == 0) LogFailedCall(L"SetTimer");

  HWND frame = GetDlgItem(dialog, DIALOGHOST_FRAME_ID);
  if (!frame) LogFailedCall(L"GetDlgItem");
  StartEngine(frame);
  return TRUE;  // focus to the first control, the default button
}

// The dialog's own painting, then one frame of the engine's, so an uncovered frame
// shows the picture again at once instead of stale pixels until the next tick.
void Paint(HWND dialog, const HostDialog* host) {
  PAINTSTRUCT paint;
  if (HDC dc = BeginPaint(dialog, &paint)) {
    // Minimised, the dialog shows the program icon centred in place of its controls.
    if (IsIconic(dialog) && host && host->bigIcon) {
      SendMessageW(dialog, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
      RECT client;
      if (GetClientRect(dialog, &client)) {
        const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
        if (!DrawIcon(dc, x, y, host->bigIcon)) LogFailedCall(L"DrawIcon");
      } else {
        LogFailedCall(L"GetClientRect");
      }
    }
    EndPaint(dialog, &paint);  // always succeeds after BeginPaint
  } else {
    LogFailedCall(L"BeginPaint");
  }
  Work();
}

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return InitDialog(dialog, reinterpret_cast<HostDialog*>(lParam));
    case WM_PAINT:
      Paint(dialog, HostOf(dialog));
      return TRUE;
    case WM_TIMER:
      if (wParam != kRefreshTimerId) return FALSE;
      Work();
      return TRUE;
    case WM_QUERYDRAGICON: {
      const HostDialog* host = HostOf(dialog);
      return reinterpret_cast<INT_PTR>(host ? host->bigIcon : nullptr);
    }
    case WM_COMMAND:
      // OK and Cancel (the close box and Escape send Cancel) end the dialog alike.
      if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
      if (!EndDialog(dialog, LOWORD(wParam))) LogFailedCall(L"EndDialog");
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

bool RunHostDialog(HINSTANCE instance) {
  HostDialog host;
  host.bigIcon = LoadProgramIcon(instance, SM_CXICON, SM_CYICON);
  host.smallIcon = LoadProgramIcon(instance, SM_CXSMICON, SM_CYSMICON);
  const INT_PTR result =
      DialogBoxParamW(instance, MAKEINTRESOURCEW(DIALOGHOST_DIALOG_ID), nullptr,
                      DialogProcedure, reinterpret_cast<LPARAM>(&host));
  if (result == -1) {
    LogFailedCall(L"DialogBoxParamW");
    return false;
  }
  return true;
}

}  // namespace dialoghost
