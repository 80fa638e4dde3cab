// Naming controls through the annotation service: the call it makes, the
// names taken off again, and a service that refuses or is missing.
#include "gui_win32/win32_accessible_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dunra {
namespace {

// Records the names set and cleared; refuses them all when told to.
class FakeAnnotationService : public IAccPropServices {
 public:
  struct Named {
    HWND control;
    DWORD object;
    DWORD child;
    bool is_name;
    std::wstring name;
  };
  HRESULT set_result = S_OK;
  std::vector<Named> named;
  std::vector<HWND> cleared;
  ULONG references = 1;

  HRESULT WINAPI QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG WINAPI AddRef() override { return ++references; }
  ULONG WINAPI Release() override { return --references; }
  HRESULT WINAPI SetHwndPropStr(HWND control, DWORD object, DWORD child, MSAAPROPID property,
                                LPCWSTR text) override {
    named.push_back({control, object, child, IsEqualGUID(property, PROPID_ACC_NAME) != 0, text});
    return set_result;
  }
  HRESULT WINAPI ClearHwndProps(HWND control, DWORD, DWORD, const MSAAPROPID*, int) override {
    cleared.push_back(control);
    return S_OK;
  }
  HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                               AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                   AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                    AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override {
    return E_NOTIMPL;
  }
};

HWND AStatic() {
  return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// The control's own object is named, and the names come off again before
// the service is let go; a control already gone is passed over.
TEST(Win32AccessibleNamesTest, NamesTheControlsObjectAndClearsIt) {
  FakeAnnotationService service;
  HWND kept = AStatic(), gone = AStatic();
  {
    Win32AccessibleNames names(&service);
    EXPECT_EQ(service.references, 2u);
    EXPECT_TRUE(names.Name(kept, L"Question marks"));
    EXPECT_TRUE(names.Name(gone, L"Do not click"));
    DestroyWindow(gone);
  }
  ASSERT_EQ(service.named.size(), 2u);
  EXPECT_EQ(service.named[0].control, kept);
  EXPECT_EQ(service.named[0].object, DWORD(OBJID_CLIENT));
  EXPECT_EQ(service.named[0].child, DWORD(CHILDID_SELF));
  EXPECT_TRUE(service.named[0].is_name);
  EXPECT_EQ(service.named[0].name, L"Question marks");
  EXPECT_EQ(service.cleared, std::vector<HWND>{kept});
  EXPECT_EQ(service.references, 1u);
  DestroyWindow(kept);
}

// A service that refuses, and none at all (Wine has none), leave the
// control unnamed and say so, nothing more.
TEST(Win32AccessibleNamesTest, ARefusingOrMissingServiceNamesNothing) {
  HWND control = AStatic();
  FakeAnnotationService refusing;
  refusing.set_result = E_FAIL;
  {
    Win32AccessibleNames names(&refusing);
    EXPECT_FALSE(names.Name(control, L"Question marks"));
  }
  EXPECT_TRUE(refusing.cleared.empty());
  Win32AccessibleNames none(nullptr);
  EXPECT_FALSE(none.Name(control, L"Question marks"));
  // The system's, whatever it has.
  Win32AccessibleNames system;
  system.Name(control, L"Question marks");
  DestroyWindow(control);
}

}  // namespace
}  // namespace dunra
