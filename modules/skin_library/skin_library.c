/* Our skin library, SkinH_EL.dll: gives a program's windows and controls the colours of a skin.
 *
 * The program carries this DLL as bytes and loads it from memory (memory_module.h), so it is
 * built without a C runtime: plain C over kernel32, user32 and gdi32, its own entry point, and
 * nothing that needs the instance handle (the in-memory loader passes 0).
 *
 * SkinH_AttachRes (ordinal 6) reads the skin (skin_format.h) and skins the calling thread's
 * top-level windows whose class belongs to the program's executable, now and as they are
 * created (a WH_CBT hook on that thread). A skinned window is subclassed: it paints its
 * background in the skin's colour and answers its controls' WM_CTLCOLOR* messages with the
 * skin's colours and brushes; its push buttons are switched to owner-drawn and painted in the
 * skin's button colours. Detaching (SkinH_Detach, or DLL_PROCESS_DETACH) puts every window
 * back as it was and removes the hook, so the library can be unloaded safely.
 *
 * Every export is stdcall. Bad skin data or a failing system call gives 0 and changes nothing;
 * nothing here ever dereferences data it has not checked, apart from the skin bytes the caller
 * vouches for with their length. */
#include <windows.h>

#include "modules/skin_library/skin_format.h"

#define SKIN_EXPORT __stdcall

static const WCHAR kOriginalProcProperty[] = L"QuenloSkin.WindowProc";
static const WCHAR kButtonTypeProperty[] = L"QuenloSkin.ButtonType";

enum { kBrushBackground, kBrushButtonFace, kBrushEdit, kBrushAccent, kBrushCount };

static SkinColours gColours;
static HBRUSH gBrushes[kBrushCount];
static int gAttached;
static HHOOK gCreationHook;
static DWORD gSkinnedThread;

static LRESULT CALLBACK SkinnedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/* ---- Push buttons -------------------------------------------------------------------------- */

static int IsButtonClass(HWND window) {
  WCHAR name[16];
  if (!GetClassNameW(window, name, 16)) return 0;
  return lstrcmpiW(name, L"Button") == 0;
}

/* Switches a push button to owner-drawn (its parent, skinned, then paints it), remembering its
 * type (+1, so that a stored BS_PUSHBUTTON is not a null property) to put back on detach. */
static void TakeOverPushButton(HWND button) {
  LONG type;
  if (!button || GetPropW(button, kButtonTypeProperty) || !IsButtonClass(button)) return;
  type = GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK;
  if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return;
  if (!SetPropW(button, kButtonTypeProperty, (HANDLE)(ULONG_PTR)(type + 1))) return;
  SendMessageW(button, BM_SETSTYLE, BS_OWNERDRAW, TRUE);
}

static void GiveBackPushButton(HWND button) {
  const ULONG_PTR stored = (ULONG_PTR)RemovePropW(button, kButtonTypeProperty);
  if (stored) SendMessageW(button, BM_SETSTYLE, (WPARAM)(stored - 1), TRUE);
}

static BOOL CALLBACK TakeOverChild(HWND child, LPARAM unused) {
  (void)unused;
  TakeOverPushButton(child);
  return TRUE;
}

static BOOL CALLBACK GiveBackChild(HWND child, LPARAM unused) {
  (void)unused;
  GiveBackPushButton(child);
  return TRUE;
}

/* A halfway colour between two, for disabled text. */
static COLORREF Blend(COLORREF a, COLORREF b) {
  return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
             (GetBValue(a) + GetBValue(b)) / 2);
}

static void DrawPushButton(const DRAWITEMSTRUCT* item) {
  WCHAR text[256];
  RECT area = item->rcItem;
  const int pressed = (item->itemState & ODS_SELECTED) != 0;
  const COLORREF face = pressed ? gColours.colour[kSkinAccent] : gColours.colour[kSkinButtonFace];
  COLORREF ink = gColours.colour[kSkinButtonText];
  if (item->itemState & ODS_DISABLED) ink = Blend(ink, face);

  FillRect(item->hDC, &area, pressed ? gBrushes[kBrushAccent] : gBrushes[kBrushButtonFace]);
  FrameRect(item->hDC, &area, gBrushes[kBrushAccent]);
  if (GetWindowTextW(item->hwndItem, text, 256) > 0) {
    const HFONT font = (HFONT)SendMessageW(item->hwndItem, WM_GETFONT, 0, 0);
    const HGDIOBJ previousFont = font ? SelectObject(item->hDC, font) : NULL;
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, ink);
    DrawTextW(item->hDC, text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (previousFont) SelectObject(item->hDC, previousFont);
  }
  if (item->itemState & ODS_FOCUS) {
    InflateRect(&area, -3, -3);
    DrawFocusRect(item->hDC, &area);
  }
}

/* ---- Skinned top-level windows -------------------------------------------------------------- */

/* The program's own top-level windows on the skinned thread: dialogs and windows of other
 * modules (common dialogs, menus, tooltips) keep their own look. */
static int IsProgramWindow(HWND window) {
  if (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) return 0;
  if (GetWindowThreadProcessId(window, NULL) != gSkinnedThread) return 0;
  return (HMODULE)GetClassLongPtrW(window, GCLP_HMODULE) == GetModuleHandleW(NULL);
}

/* Subclasses a window (once) and, when it already exists, takes over its push buttons and
 * repaints it in the current colours. */
static void SkinWindow(HWND window, int existing) {
  if (!GetPropW(window, kOriginalProcProperty)) {
    const LONG_PTR original = GetWindowLongPtrW(window, GWLP_WNDPROC);
    if (!original || !SetPropW(window, kOriginalProcProperty, (HANDLE)original)) return;
    SetWindowLongPtrW(window, GWLP_WNDPROC, (LONG_PTR)SkinnedWindowProc);
  }
  if (!existing) return;
  EnumChildWindows(window, TakeOverChild, 0);
  RedrawWindow(window, NULL, NULL, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

/* Puts a window's own procedure back - unless another subclass has been put on top of ours
 * since, which then still calls through us and keeps our property. */
static void UnskinWindow(HWND window) {
  const LONG_PTR original = (LONG_PTR)GetPropW(window, kOriginalProcProperty);
  if (!original) return;
  EnumChildWindows(window, GiveBackChild, 0);
  if (GetWindowLongPtrW(window, GWLP_WNDPROC) != (LONG_PTR)SkinnedWindowProc) return;
  SetWindowLongPtrW(window, GWLP_WNDPROC, original);
  RemovePropW(window, kOriginalProcProperty);
  RedrawWindow(window, NULL, NULL, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

static LRESULT ColourControl(HDC dc, COLORREF text, COLORREF background, HBRUSH brush) {
  SetTextColor(dc, text);
  SetBkColor(dc, background);
  return (LRESULT)brush;
}

static LRESULT CALLBACK SkinnedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC original = (WNDPROC)GetPropW(window, kOriginalProcProperty);
  if (!original) return DefWindowProcW(window, message, wParam, lParam);
  if (gAttached) {
    const HDC dc = (HDC)wParam;
    RECT client;
    switch (message) {
      case WM_ERASEBKGND:
        GetClientRect(window, &client);
        FillRect(dc, &client, gBrushes[kBrushBackground]);
        return 1;
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORDLG:
        return ColourControl(dc, gColours.colour[kSkinWindowText],
                             gColours.colour[kSkinWindowBackground], gBrushes[kBrushBackground]);
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORLISTBOX:
        return ColourControl(dc, gColours.colour[kSkinEditText],
                             gColours.colour[kSkinEditBackground], gBrushes[kBrushEdit]);
      case WM_CTLCOLORBTN:
        TakeOverPushButton((HWND)lParam);
        return ColourControl(dc, gColours.colour[kSkinButtonText],
                             gColours.colour[kSkinWindowBackground], gBrushes[kBrushBackground]);
      case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* item = (const DRAWITEMSTRUCT*)lParam;
        if (item && item->CtlType == ODT_BUTTON && GetPropW(item->hwndItem, kButtonTypeProperty)) {
          DrawPushButton(item);
          return TRUE;
        }
        break;
      }
      case WM_PARENTNOTIFY:
        if (LOWORD(wParam) == WM_CREATE) TakeOverPushButton((HWND)lParam);
        break;
      default:
        break;
    }
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, (LONG_PTR)original);
    RemovePropW(window, kOriginalProcProperty);
  }
  return CallWindowProcW(original, window, message, wParam, lParam);
}

static BOOL CALLBACK SkinIfProgramWindow(HWND window, LPARAM unused) {
  (void)unused;
  if (IsProgramWindow(window)) SkinWindow(window, 1);
  return TRUE;
}

static BOOL CALLBACK UnskinEach(HWND window, LPARAM unused) {
  (void)unused;
  UnskinWindow(window);
  return TRUE;
}

/* Skins the program's windows as they are created on the skinned thread. */
static LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && gAttached) {
    const HWND window = (HWND)wParam;
    const CBT_CREATEWNDW* creation = (const CBT_CREATEWNDW*)lParam;
    if (creation && creation->lpcs && !(creation->lpcs->style & WS_CHILD) &&
        IsProgramWindow(window))
      SkinWindow(window, 0); /* its children come later, announced by WM_PARENTNOTIFY */
  }
  return CallNextHookEx(gCreationHook, code, wParam, lParam);
}

/* ---- Colours and brushes -------------------------------------------------------------------- */

static void DeleteBrushes(HBRUSH* brushes) {
  int i;
  for (i = 0; i < kBrushCount; ++i) {
    if (brushes[i]) DeleteObject(brushes[i]);
    brushes[i] = NULL;
  }
}

static int CreateBrushes(const SkinColours* colours, HBRUSH* brushes) {
  brushes[kBrushBackground] = CreateSolidBrush(colours->colour[kSkinWindowBackground]);
  brushes[kBrushButtonFace] = CreateSolidBrush(colours->colour[kSkinButtonFace]);
  brushes[kBrushEdit] = CreateSolidBrush(colours->colour[kSkinEditBackground]);
  brushes[kBrushAccent] = CreateSolidBrush(colours->colour[kSkinAccent]);
  if (brushes[kBrushBackground] && brushes[kBrushButtonFace] && brushes[kBrushEdit] &&
      brushes[kBrushAccent])
    return 1;
  DeleteBrushes(brushes);
  return 0;
}

static void Detach(void) {
  if (gSkinnedThread) EnumThreadWindows(gSkinnedThread, UnskinEach, 0);
  if (gCreationHook) UnhookWindowsHookEx(gCreationHook);
  gCreationHook = NULL;
  gSkinnedThread = 0;
  gAttached = 0;
  DeleteBrushes(gBrushes);
}

/* ---- Exports ------------------------------------------------------------------------------- */

/* Ordinal 1: the skin format version this library reads. */
int SKIN_EXPORT SkinH_GetVersion(void) { return kSkinFormatVersion; }

/* Ordinal 2: takes the skin off every window; 1. */
int SKIN_EXPORT SkinH_Detach(void) {
  Detach();
  return 1;
}

/* Ordinal 3: the attached skin's colour for a role (skin_format.h), or 0xFFFFFFFF when no skin
 * is attached or the role is unknown. */
unsigned int SKIN_EXPORT SkinH_GetColour(int role) {
  if (!gAttached || role <= 0 || role >= kSkinRoleLimit) return 0xFFFFFFFFu;
  return gColours.colour[role];
}

/* Ordinal 4: 1 while a skin is attached. */
int SKIN_EXPORT SkinH_IsAttached(void) { return gAttached; }

/* Ordinal 5: skins one more top-level window of the skinned thread, whatever its class; 1 when
 * it is skinned afterwards. */
int SKIN_EXPORT SkinH_SkinWindow(HWND window) {
  if (!gAttached || !IsWindow(window) || (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) ||
      GetWindowThreadProcessId(window, NULL) != gSkinnedThread)
    return 0;
  SkinWindow(window, 1);
  return GetPropW(window, kOriginalProcProperty) != NULL;
}

/* Ordinal 6: attaches a skin. skin and length: the skin data (skin_format.h); text, first,
 * second, third: reserved, ignored. Skins the calling thread's program windows now and as they
 * are created; a second call changes the colours. Returns 1, or 0 for bad skin data or when
 * the system refuses brushes or the hook (nothing is changed then). */
int SKIN_EXPORT SkinH_AttachRes(const unsigned char* skin, int length, const char* text, int first,
                                int second, int third) {
  SkinColours colours;
  HBRUSH brushes[kBrushCount];
  int i;
  (void)text;
  (void)first;
  (void)second;
  (void)third;
  if (!ParseSkin(skin, length, &colours) || !CreateBrushes(&colours, brushes)) return 0;
  if (!gCreationHook) {
    gSkinnedThread = GetCurrentThreadId();
    gCreationHook = SetWindowsHookExW(WH_CBT, WatchCreation, NULL, gSkinnedThread);
    if (!gCreationHook) {
      gSkinnedThread = 0;
      DeleteBrushes(brushes);
      return 0;
    }
  }
  DeleteBrushes(gBrushes);
  for (i = 0; i < kBrushCount; ++i) gBrushes[i] = brushes[i];
  gColours = colours;
  gAttached = 1;
  EnumThreadWindows(gSkinnedThread, SkinIfProgramWindow, 0);
  return 1;
}

/* The entry point (instance 0 when loaded from memory): nothing to set up; on detach the skin
 * comes off every window so that no window or hook is left calling into freed code. */
BOOL WINAPI SkinLibraryEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reserved;
  if (reason == DLL_PROCESS_DETACH) Detach();
  return TRUE;
}
