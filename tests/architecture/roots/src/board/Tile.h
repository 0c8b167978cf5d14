/*
 * Declares the board's value, read by both screens and rules.
 */
#pragma once
int TileValue();
