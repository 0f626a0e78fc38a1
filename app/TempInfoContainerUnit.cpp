#include "app/TempInfoContainerUnit.h"

TTempInfoContainer* TempInfoContainer = nullptr;

TTempInfoContainer::~TTempInfoContainer() {
  if (TempInfoContainer == this) TempInfoContainer = nullptr;
}
