// The entry of every activity of the main menu. Each returns when the reader
// leaves it, saying how far the visit went; the menu loop then marks the item
// visited when the visit counts and draws the menu again.
#pragma once

namespace lisorama {

struct Run;

// How a visit of an activity ended: done once the reader got as far as the
// activity counts a visit (a pass shown, its first screen seen, its end
// reached...), even when leaving afterwards; left early otherwise (Escape on
// the option screen, a colouring abandoned...).
//
// What counts: a pass shown for masks, cloze, speaker marks, compressions,
// skimming and recitation (even one left at its first footer); a colouring
// pass not abandoned at a colour key; the filter once past its mode choice;
// the notable words once their computed first screen is shown whole; every
// visit of the description, lotto, zigzag, silhouette, cursor reading,
// prompter, shuffled words and block order (the menu counts the block order
// for no item: it is a variant of the shuffled words' item).
enum class ActivityEnd { left_early, done };

// The items of the main menu, numbered as it lists them: item n is
// MenuState::items[n] and MenuState::activities[n].
inline constexpr int kSilhouetteItem = 1;
inline constexpr int kMasksItem = 2;
inline constexpr int kClozeItem = 3;
inline constexpr int kFilterItem = 4;
inline constexpr int kDescriptionItem = 5;
inline constexpr int kNotableItem = 6;
inline constexpr int kZigzagItem = 7;
inline constexpr int kSkimmingItem = 8;
inline constexpr int kLottoItem = 9;
inline constexpr int kCompressionsItem = 10;
inline constexpr int kShuffledItem = 11;  // and its variants: block order, at random
inline constexpr int kColouringItem = 12;
inline constexpr int kRecitationItem = 13;
inline constexpr int kCursorReadingItem = 14;
inline constexpr int kPrompterItem = 15;
inline constexpr int kSpeakerMarksItem = 16;
inline constexpr int kItemCount = 16;

// Analysis activities (lisorama/analysis/).
ActivityEnd run_description(Run& run);    // item 5, D
ActivityEnd run_notable_words(Run& run);  // item 6, Q
ActivityEnd run_lotto(Run& run);          // item 9, O
ActivityEnd run_recitation(Run& run);     // item 13, R
ActivityEnd run_filter(Run& run);         // item 4, F

// Display activities (lisorama/display/).
ActivityEnd run_prompter(Run& run);        // item 15, P
ActivityEnd run_cursor_reading(Run& run);  // item 14, C
ActivityEnd run_colouring(Run& run);       // item 12, N
ActivityEnd run_compressions(Run& run);    // item 10, I
ActivityEnd run_skimming(Run& run);        // item 8, V
ActivityEnd run_cloze(Run& run);           // item 3, U
ActivityEnd run_masks(Run& run);           // item 2, M
ActivityEnd run_speaker_marks(Run& run);   // item 16, L
ActivityEnd run_shuffled_words(Run& run);  // item 11, E then Enter
// Item 11, E then H (a document of the reader's): each line's words in an
// order drawn at random.
ActivityEnd run_shuffled_words_at_random(Run& run);
ActivityEnd run_block_order(Run& run);  // item 11, E then A
ActivityEnd run_zigzag(Run& run);       // item 7, Z
ActivityEnd run_silhouette(Run& run);   // item 1, S

}  // namespace lisorama
