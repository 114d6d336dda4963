/*
 * Picks the indent by comparing the value with powers of ten, positives and negatives apart; a NaN
 * fails every comparison and reaches the last line.
 */
#include "core/realtime/graph_rules.h"

namespace quelm {

int yLabelIndentPitches(double value, MinusThousandIndent minusThousandIndent) {
    if (value >= 0) {
        return value < 10 ? 4 : value < 100 ? 3 : value < 1000 ? 2 : 1;
    }
    if (value > -10) {
        return 3;
    }
    if (value > -100) {
        return 2;
    }
    if (value > -1000) {
        return 1;
    }
    return value == -1000 && minusThousandIndent == MinusThousandIndent::OnePitch ? 1 : 0;
}

} // namespace quelm
