/*
 * The pointer starts empty until the start-up code sets it.
 */
#include "state/TempInfoContainerUnit.h"

TTempInfoContainer* TempInfoContainer = nullptr;

TTempInfoContainer::~TTempInfoContainer() {
  if (TempInfoContainer == this) TempInfoContainer = nullptr;
}
