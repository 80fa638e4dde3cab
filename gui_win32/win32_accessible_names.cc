/*
 * Sets accessible names on windows through IAccPropServices, and takes them off again when the
 * object is destroyed. Each successful Name records its window in named_. The destructor clears
 * the name property only on those windows that still exist, then releases the service. It calls
 * CoUninitialize only if this object's own CoInitializeEx succeeded.
 */
#include "gui_win32/win32_accessible_names.h"

namespace dunra {

Win32AccessibleNames::Win32AccessibleNames() {
  // A thread COM already runs on keeps its mode; RPC_E_CHANGED_MODE then
  // still lets the service be made.
  const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE also counts as success and needs the matching CoUninitialize, but RPC_E_CHANGED_MODE
  // does not.
  com_started_ = SUCCEEDED(started);
  void* service = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IAccPropServices, &service))) {
    service_ = static_cast<IAccPropServices*>(service);
  }
}

Win32AccessibleNames::Win32AccessibleNames(IAccPropServices* service) : service_(service) {
  // This AddRef is matched by the Release in the destructor, so the caller keeps its own
  // reference.
  if (service_ != nullptr) service_->AddRef();
}

Win32AccessibleNames::~Win32AccessibleNames() {
  if (service_ != nullptr) {
    const MSAAPROPID name = PROPID_ACC_NAME;
    for (HWND control : named_) {
      if (IsWindow(control)) {
        service_->ClearHwndProps(control, DWORD(OBJID_CLIENT), CHILDID_SELF, &name, 1);
      }
    }
    service_->Release();
  }
  if (com_started_) CoUninitialize();
}

bool Win32AccessibleNames::Name(HWND control, const wchar_t* name) {
  if (service_ == nullptr) return false;
  if (FAILED(service_->SetHwndPropStr(control, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                      name))) {
    return false;
  }
  named_.push_back(control);
  return true;
}

}  // namespace dunra
