// The fast scan behind EvaluationTable::EvaluateText. It gives exactly what the literal
// scan gives (every key tried at every position, longest first) at the cost of a few
// table lookups per byte. A table builds it on its first evaluation.
//
// Terms
// - spelling: a key as the scan compares it, "a".."z" folded to capitals when the table
//   ignores case. Keys of one spelling answer with the first of them in table order.
// - winner: at a position, the longest spelling the text continues with (keys are ordered
//   longest first, so that is the key the literal scan takes). No winner: one byte on.
// - covered: how many bytes of an earlier winner still lie ahead; a position inside a
//   winner adds nothing.
// - byte class: one number per byte found in some key, 0 for every other byte and one
//   more for "past the end of the text". Tables whose keys use at most 62 distinct bytes
//   are scanned over classes.
// - triple: the dense table over the classes of the next three bytes; its word holds the
//   winner's value and length, or a trap.
// - quad: where the keys use at most 21 distinct bytes, none is longer than four bytes
//   and the triple has traps (with the wide settle, one triple in four or more), the
//   dense table over the classes of the next four bytes (16-bit indexes into its words,
//   at most 458 KiB). It settles every position, so the step never stops at a trap; the
//   last three positions of a text read the triple.
// - pair scan: used when the keys use too many distinct bytes for classes: the same dense
//   words over the next two raw bytes (both cases filled when folding), and over the last
//   byte alone at the end of the text.
// - trap: a position the dense words cannot settle, as a longer spelling may go on. Its
//   word names the trie node of the bytes read and the best spelling among them.
// - record: what settles a trap without a walk: the best spelling among the bytes read
//   and up to four longer spellings by the at most eight bytes that follow, each held
//   against the text's next eight bytes by one shift (its unused slots give the best
//   spelling); a second record holds the next four. The step takes the answer without a
//   branch on the text.
// - wide settle: where the processor has AVX2, a record's four slots are compared at
//   once, over a copy of the text folded once; every table with traps is then scanned in
//   passes, every trap settled, which measured faster than the step on every shape. The
//   passes' step then jumps from winner to winner in two chains, one from the start and
//   one from the middle of the text, joined where the first reaches a winner the second
//   started.
// - step: from winner to winner along the text; a trap it meets is settled from its
//   record, else by the walk. Without the wide settle, that is the whole scan over
//   classes of at most five bits, and over pairs crowded with traps (one pair in ten or
//   more, where the keys use fewer than 128 bytes or average four bytes): there the
//   passes would settle many traps the step never reaches.
// - passes: a table with traps over wider classes or the other pairs is scanned in
//   three: the dense word of every position, noting the traps; the traps settled from
//   their records, each on its own (without the wide settle, skipped when more than half
//   of the positions are traps, most of them inside earlier winners); then the step over
//   those words.
// - trie walk: from a trap's node, one hashed edge (node, folded byte) per further byte,
//   keeping the last node where a spelling ends; its cost follows the spelling's length,
//   not the number of keys. Taken where the records cannot settle a trap (more than eight
//   longer spellings, or longer ones than they hold).
// - level2: the spellings under one two-byte start: the two-byte spelling itself and the
//   range of the sorted deep spellings (three bytes or more) that begin with it.
// - full search: narrowing that range byte by byte, by binary search, from the third byte;
//   taken where a winner's value is not a number, to raise the error the literal scan
//   raises.
//
// Worked example: the keys s=60, sh=300, shh=5, which ignore case, over "shhs".
// Spellings "S", "SH", "SHH"; classes H=1, S=2, end=3, so the text reads 2 1 1 2.
//   position 0 "shh": triple[2,1,1] holds SHH (5, three bytes): added, two bytes covered
//   position 1 "hhs": covered, adds nothing (H alone is no key)
//   position 2 "hs":  covered, adds nothing
//   position 3 "s":   triple[2,3,3] holds S (60, one byte): added
// The value is 65, as the literal scan finds (shh at 0, then s at 3). Were there a key
// "shhs" too, triple[2,1,1] would be a trap at the node of "SHH", and the trie walk would
// take its edge "S" to SHHS; its record holds the one longer spelling, "S" after "SHH",
// and settles it so without the walk. Over the pair scan, position 0 reads the pair "SH", a trap
// at the node of "SH" whose walk takes the edge "H"; position 3, the last byte, reads the
// word of "S" alone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scanner;

// keys: in table order (longest first); values: their texts, read as ParseTableValue
// reads them. Immutable once built, so tables share it.
std::shared_ptr<const Scanner> BuildScanner(const std::vector<std::string>& keys,
                                            const std::vector<std::string>& values,
                                            bool caseSensitive);

// Whether scanners built from now on may settle traps with the processor's 256-bit
// compares where it has them (the default). Tests turn it off to hold the other scans to
// the literal one on such processors as well.
void AllowWideSettle(bool allowed);

// The value of text (first 255 bytes) under the keys the scanner was built from. values:
// the same value texts, for the message when a winner's value is not a number (thrown as
// EngineError(InvalidIntegerMessage(value))).
std::int16_t ScanText(const Scanner& scanner, std::string_view text,
                      const std::vector<std::string>& values);

}  // namespace engine
