// A beep that only counts.
#ifndef DUNRA_APP_FAKE_SYSTEM_BEEP_H_
#define DUNRA_APP_FAKE_SYSTEM_BEEP_H_

#include "app/system_beep.h"

namespace dunra {

class FakeBeep : public SystemBeep {
 public:
  void Beep() override { ++beeps; }
  int beeps = 0;
};

}  // namespace dunra

#endif  // DUNRA_APP_FAKE_SYSTEM_BEEP_H_
