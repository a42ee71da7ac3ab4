#include "garage/CarSelection.h"

namespace sw {

void CarSelection::ColorBtn(const std::string&) {}
void CarSelection::ColorBuy() {}
void CarSelection::CheckColorFunction() {}
void CarSelection::CheckColorFuncMain() {}

}  // namespace sw
