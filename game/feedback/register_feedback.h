#pragma once

namespace heft::game {
/// Registers the feedback components: refused prices, landing dust.
void registerFeedbackTypes();
}  // namespace heft::game
