// Line breaks between two characters that touch: the last character of one
// text run and the first of the next, with only the starts and ends of
// inline elements between them. White space between runs is always a break
// and is not asked about here.
#pragma once

namespace lumora {

// Whether a line may end between the two characters. Opening brackets and
// quotes hold on to what follows them; closing brackets, quotes and
// punctuation hold on to what comes before; letters and digits hold
// together; breaks fall after hyphens and dashes, around ideographs and
// after a zero-width space. Where browsers are unsure or disagree the answer
// is a break, so a line never overflows for want of one.
bool LineMayBreakBetween(char32_t before, char32_t after);

}  // namespace lumora
