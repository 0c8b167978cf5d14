/*
 * Steps once, reversing at an end: count 3, position 2, factor 1 gives 1.
 */
#include "screens/CrossPromotionPager.h"

namespace pawpath {

int NextPromotionEntry(int position, int count, int& factor) {
    int step = factor;
    if (position + step > count - 1) step = -1;
    if (position + step < 0) step = 1;
    factor = step;
    return position + step;
}

}  // namespace pawpath
