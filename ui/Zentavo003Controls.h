#pragma once

// Identifiers of the calculator window's controls: declaration order, a group's members
// right after the group. The names are the controls' own without "?", ":" turned into "_".
namespace Controls {
inline constexpr int Line1 = 1;
inline constexpr int Line2 = 2;
inline constexpr int String1 = 3;
inline constexpr int CostPrice = 4;
inline constexpr int ProfitLM = 5;
inline constexpr int String2 = 6;
inline constexpr int SellingPrice = 7;
inline constexpr int Line4 = 8;
inline constexpr int Line5 = 9;
inline constexpr int Line6 = 10;
inline constexpr int Line7 = 11;
inline constexpr int Line1_2 = 12;
inline constexpr int Line8 = 13;
inline constexpr int String3 = 14;
inline constexpr int Prompt1 = 15;
inline constexpr int String4 = 16;
inline constexpr int GP_Markup = 17;
inline constexpr int GP_Margin = 18;
inline constexpr int String5 = 19;
inline constexpr int Line2_2 = 20;
inline constexpr int Close = 21;
inline constexpr int Button2 = 22; // Clear
inline constexpr int Button3 = 23; // Calculate
inline constexpr int Image1 = 24;
inline constexpr int String6 = 25;
inline constexpr int CostPricePercent_Prompt = 26;
inline constexpr int CostPricePercent = 27;
inline constexpr int Box1 = 28;
inline constexpr int Prompt3 = 29;
inline constexpr int Group1 = 30;
inline constexpr int String7 = 31;
inline constexpr int Line2_3 = 32;
inline constexpr int String8 = 33; // the website address
inline constexpr int Group2 = 34;
} // namespace Controls
