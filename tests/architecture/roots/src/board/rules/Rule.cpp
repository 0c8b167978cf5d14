/*
 * Returns the constant 2, so RulesClimb adds up to 3.
 */
#include "board/rules/Rule.h"
int RuleValue() { return 2; }
