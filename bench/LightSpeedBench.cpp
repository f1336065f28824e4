// One tick of the About box's star field with 255 living stars, against its
// floor: the same 510 lines (erase and draw) put onto the same canvas with no
// star arithmetic. Allocations during the ticks are counted by replacing the
// global operator new.
//
//   bin/lightspeed_bench [--ticks N]     (offscreen)
//
// Goal: a tick under 0.5 ms, and no allocation in a tick beyond the
// toolkit's one request to show the changed area (counted apart on a hidden
// panel, where no request is made).
#include "about/LightSpd.h"
#include "bench/BenchApplication.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Lets the field draw the recorded lines through its own canvas.
class TFloorField : public TLightSpeed {
public:
    using TLightSpeed::TLightSpeed;
    struct Line {
        int width;
        TColor color;
        int x0, y0, x1, y1;
    };
    void replay(const std::vector<Line>& lines) {
        for (const Line& l : lines) {
            TCanvas& c = Canvas();
            c.Pen().Width = l.width;
            c.Pen().Color = l.color;
            c.MoveTo(l.x0, l.y0);
            c.LineTo(l.x1, l.y1);
        }
    }
};

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
    int ticks = 2000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--ticks") == 0) ticks = std::atoi(argv[i + 1]);
    bench::startApplication(argc, argv);
    {
        TForm form(nullptr);
        form.SetBorderStyle(bsNone);
        form.SetBounds(0, 0, 300, 200);
        auto* panel = new TPanel(&form);
        panel->SetBounds(0, 0, 277, 157);
        panel->SetParent(&form);
        auto* field = new TFloorField(&form);
        field->SetBounds(1, 1, 275, 155);
        field->SetParent(panel);
        field->SetCenterX(130);
        field->SetCenterY(80);
        field->SetStarsCount(255);
        SetRandSeed(12345);
        form.Show();
        Application->ProcessMessages();
        for (int i = 0; i < 200; ++i) field->TimerTick(nullptr);  // the field fills up

        double tickMs = 0;
        long living = 0, tickAllocations = 0;
        for (int i = 0; i < ticks; ++i) {
            for (int s = 1; s <= TLightSpeed::MaxStars; ++s) living += field->Stars(s).StarColor != -1;
            allocations = 0;
            counting = true;
            auto t = std::chrono::steady_clock::now();
            field->TimerTick(nullptr);
            tickMs += msSince(t);
            counting = false;
            tickAllocations += allocations;
            Application->ProcessMessages();  // the screen update, outside the timed part
        }

        // The floor: one tick's lines, erase and draw, with nothing else.
        std::vector<TFloorField::Line> lines;
        for (int s = 1; s <= TLightSpeed::MaxStars; ++s) {
            const TStar& st = field->Stars(s);
            if (st.StarColor == -1) continue;
            int x0 = int(st.OriginX + st.TailX), y0 = int(st.OriginY + st.TailY);
            int x1 = int(st.OriginX + st.HeadX), y1 = int(st.OriginY + st.HeadY);
            lines.push_back({st.PenWidth, 0, x0, y0, x1, y1});
            lines.push_back({st.PenWidth, st.StarColor, x0, y0, x1, y1});
        }
        double floorMs = 0;
        long floorAllocations = 0;
        for (int i = 0; i < ticks; ++i) {
            allocations = 0;
            counting = true;
            auto t = std::chrono::steady_clock::now();
            field->replay(lines);
            floorMs += msSince(t);
            counting = false;
            floorAllocations += allocations;
            Application->ProcessMessages();
        }
        // The same ticks on a hidden panel, as in the About box before the
        // code is typed: the stars fly, but nothing asks to be shown.
        panel->SetVisible(false);
        long hiddenAllocations = 0;
        for (int i = 0; i < ticks; ++i) {
            allocations = 0;
            counting = true;
            field->TimerTick(nullptr);
            counting = false;
            hiddenAllocations += allocations;
            Application->ProcessMessages();
        }
        std::printf("star-field tick, %d ticks, %.1f living stars at the start of a tick on average:\n", ticks,
                    double(living) / ticks);
        std::printf("  tick   %.4f ms  (goal < 0.5 ms), %.2f allocations per tick\n", tickMs / ticks,
                    double(tickAllocations) / ticks);
        std::printf("  floor  %.4f ms  (the same %zu lines alone), %.2f allocations\n", floorMs / ticks, lines.size(),
                    double(floorAllocations) / ticks);
        std::printf("  ratio  %.2f\n", tickMs / floorMs);
        std::printf("  on a hidden panel: %.2f allocations per tick (the shown ones are the toolkit's one\n"
                    "  update request for the changed area, which the floor makes too)\n",
                    double(hiddenAllocations) / ticks);
    }
    DoneApplication();
    return 0;
}
