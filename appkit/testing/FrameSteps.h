#pragma once
// Counts the frames the kit sets on its windows while it lives: each step of
// an animated frame change sets one, so a test counts an animation's steps
// instead of timing it; and keeps the longest time an animation is given
// meanwhile. The kit's own methods come back at the end.
//   appkit_testing::FrameSteps steps;
//   window->SetFrame(frame, true, true);
//   EXPECT_LE(steps.Count(), most);
//   EXPECT_LE(steps.LongestAnimation(), seconds);
namespace appkit_testing {

class FrameSteps {
public:
  FrameSteps();
  ~FrameSteps();
  FrameSteps(const FrameSteps&) = delete;
  FrameSteps& operator=(const FrameSteps&) = delete;

  // The frames set since the counter was made.
  int Count() const;
  // The longest duration, in seconds, an animation was given since; 0 for none.
  double LongestAnimation() const;
};

} // namespace appkit_testing
