#pragma once
// The paging rule of the cross-promotion strip: one step in the current direction, turning
// round at either end, so the strip runs 0, 1, ..., n-1, n-2, ..., 0, 1, ...
namespace pawpath {

// `position` is the centred entry's index, or -1 when it is not one of the strip's entries;
// `factor` is the direction (+1 or -1) and is turned round in place at an end. Needs count >= 2.
int NextPromotionEntry(int position, int count, int& factor);

}  // namespace pawpath
