// For the tests: another program holding a file open, as a log writer or
// an editor does. win32_file_holder ACCESS SHARE PATH opens PATH with
// ACCESS (read, write, readwrite, delete) sharing SHARE (any of r, w, d,
// or - for nothing), writes "held" to standard output, and keeps the file
// until its standard input ends. Exits 1 when the file cannot be opened.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const std::wstring access_name = argv[1];
  DWORD access = 0;
  if (access_name == L"read") access = GENERIC_READ;
  if (access_name == L"write") access = GENERIC_WRITE;
  if (access_name == L"readwrite") access = GENERIC_READ | GENERIC_WRITE;
  if (access_name == L"delete") access = DELETE;
  DWORD share = 0;
  for (const wchar_t* letter = argv[2]; *letter != L'\0'; ++letter) {
    if (*letter == L'r') share |= FILE_SHARE_READ;
    if (*letter == L'w') share |= FILE_SHARE_WRITE;
    if (*letter == L'd') share |= FILE_SHARE_DELETE;
  }
  const HANDLE file = CreateFileW(argv[3], access, share, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::printf("failed %lu\n", GetLastError());
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  char byte;
  DWORD got = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &got, nullptr) && got != 0) {
  }
  CloseHandle(file);
  return 0;
}
