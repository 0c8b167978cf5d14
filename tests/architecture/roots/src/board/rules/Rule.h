/*
 * Declares the rules' value, which ScreensPeek reads from two layers up.
 */
#pragma once
int RuleValue();
