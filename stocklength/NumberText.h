#pragma once
// The editor's numbers as text: the number pictures its boxes show, the reformatting of a box before each typed
// key, the value of a box and the rule for stock lengths. Everything works on the decimal text itself.

#include "stocklength/DecimalNumber.h"

#include <QString>

#include <optional>

namespace krm::stocklength {

// The number pictures of the boxes. Each rounds a half away from zero at its last place.
enum class Picture {
    Hashes, // "###,###": thousands grouped, nothing at all for 0
    Grouped, // "###,##0": thousands grouped, at least one digit
    PointOptionalDecimal, // "###,##0.#": at most one decimal; the point stays when there is none ("4.")
    OneDecimal, // "#0.0": no grouping, exactly one decimal
    GroupedOneDecimal, // "###,##0.0": thousands grouped, exactly one decimal
};

QString formatNumber(const DecimalNumber& value, Picture picture);

// Typed key codes of the boxes besides the characters themselves.
inline constexpr int KeyDropped = 0;
inline constexpr int KeyBackspace = 8;
inline constexpr int KeyEnter = 13;

// The text with half-width blanks removed at both ends.
QString trimBlanks(const QString& text);

// Get_TextBoxValue: the text trimmed and stripped of every comma, read from its leading digits (0 when it does
// not start with a number).
DecimalNumber textBoxValue(const QString& text);

// Format_NumberInput: what a number box holds just before a typed key takes effect. hasSelection tells
// whether part of the text is selected (the key then replaces the whole text, unless it is Enter). A digit, a
// point, a comma, Enter or Backspace first loses the commas; any other key keeps them, so a kept comma ends the
// number that is read. The text is then shown again in "###,##0.#" when it holds a point, else "###,###".
// key 0 (a key already dropped) leaves the text as it is, apart from the emptying by a selection.
QString formatNumberInput(const QString& boxText, bool hasSelection, int key);

// A stock length x in metres is valid when x times ten, rounded half to even, is a multiple of five and x lies
// within 3.5 to 12.0; the result is then that count of tenths (35 to 120).
std::optional<int> validStockTenths(const DecimalNumber& metres);

// The stock length in millimetres that a valid x is stored as: its tenths times 100 (4.52 -> 4500).
std::optional<qint64> stockMillimetres(const DecimalNumber& metres);

// Whether a number box takes a decimal point: the stock lengths do, the bounds are whole millimetres.
enum class Decimals { None, Allowed };

// A box's text as a plain number: half-width digits with or without thousands commas ("1,001"), one decimal
// point where decimals are allowed ("4.5", "4.", ".5"), half-width blanks around it. Nothing for anything else:
// a letter, a sign, a full-width digit, a second point, no digit at all ("x", "-5", "４", "4.5.0", ",").
std::optional<DecimalNumber> plainNumber(const QString& text, Decimals decimals);

// A bound as the lower bounds take it: a plain whole number of millimetres, at least 1. Nothing for anything
// else ("abc", "-100", "1.5", "0").
std::optional<DecimalNumber> wholeLength(const QString& text);

// A full-width digit, point or comma as the half-width one that it stands for (what a Japanese input method
// types for the number keys); every other character as it is.
QChar halfWidthNumberCharacter(QChar c);

// Where the caret of a box goes when its text is reformatted under it: after as many characters other than
// commas as stood before it, so that the next key lands where it was typed.
int caretAfterReformat(const QString& before, int caret, const QString& after);

} // namespace krm::stocklength
