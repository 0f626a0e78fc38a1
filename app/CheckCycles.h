#pragma once
// The check cycles the user can choose, shared by the tray menu's cycle items and the
// settings dialog's cycle box: index 0 is 1 minute, then 2, 3, 5, 10, 15, 20, 30 minutes and,
// at index 8, one hour.
inline constexpr int kCheckCycles[] = {60000, 120000, 180000, 300000, 600000, 900000, 1200000, 1800000, 3600000};
inline constexpr int kDefaultCycleIndex = 3;  // 5 minutes

// The index of a cycle in milliseconds; kDefaultCycleIndex for one that is not in the table.
int CycleToIndex(int milliseconds) noexcept;
// The cycle of an index; 300000 for an index that is not in the table.
int IndexToCycle(int index) noexcept;
