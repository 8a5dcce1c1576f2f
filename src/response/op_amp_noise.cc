/*
 * Builds the short text that names the classic op-amp and its output noise. The part is looked up
 * in the table, modelled, put into the chosen circuit's cascade and integrated over a band, and a
 * failure on the way ends in one of two fixed texts.
 */
#include "response/op_amp_noise.h"

#include <variant>

#include "analysis/cascade_noise.h"
#include "analysis/circuit_parts.h"
#include "analysis/engineering_text.h"
#include "analysis/op_amp_requirements.h"

namespace kelvanor {

std::string OpAmpNoiseText(std::string_view name, const NoiseIntegral& noise) {
  return std::string(name) + " " + FixedText(noise.totalVoltsRms * 1e6, 3) +
         " uV";
}

std::string OpAmpNoiseLine(const DesignParts& parts,
                           const DesignAnalysis& analysis,
                           const LoadedOpAmpTable& table) {
  const auto* loaded = std::get_if<OpAmpTable>(&table);
  const OpAmpPart* part =
      loaded != nullptr ? loaded->Find(kClassicOpAmp) : nullptr;
  if (part == nullptr) return std::string(kNoOpAmpTableText);
  StageOpAmp model = StageOpAmpOf(*part);
  // Replaces the gain that came with the table's part, so the noise rests on the same op-amp gain
  // as the analysis.
  model.gain = analysis.summary.opAmp.opAmp;
  const auto noise = CascadeNoise::Of(CascadeOf(parts.chosen), model);
  // The band follows the -3 dB point of the chosen parts and the upper edge with op-amps.
  const auto band = DefaultNoiseBandHz(true, analysis.summary.chosen.f3dbHz,
                                       analysis.summary.opAmp.upperF3dbHz);
  const auto* made = std::get_if<CascadeNoise>(&noise);
  if (made == nullptr) return std::string(kNoNoiseText);
  const auto integral = made->Integrate(band.first, band.second);
  const auto* total = std::get_if<NoiseIntegral>(&integral);
  if (total == nullptr) return std::string(kNoNoiseText);
  return OpAmpNoiseText(part->name, *total);
}

}  // namespace kelvanor
