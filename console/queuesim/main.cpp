// Next-event simulation of two service stations in series (node 1 feeds node 2), each with one
// server and an unbounded first-come-first-served queue, driven by fixed tables of interarrival
// and service times. Prints a trace line per event until the fifteenth customer has left node 2,
// then the average time in the system and the throughput.

#include "console/common/ConsolePause.h"

#include <array>
#include <cstdio>

namespace {

constexpr int customersToFollow = 15;

// All times are single-precision floats: every sum is stored as a float before it is used again.
struct Simulation {
    std::array<float, 40> ia {};  // interarrival times
    std::array<float, 30> s1 {};  // service times at node 1
    std::array<float, 25> s2 {};  // service times at node 2
    std::array<float, 3> et {};   // next arrival, next departure from node 1, from node 2
    int e = 0;                    // kind of the current event: 0 arrival, 1 node 1, 2 node 2
    float t = 0.0f;               // clock
    float min_et = 0.0f;
    int x1 = 0;                   // customers at node 1 (in service and waiting)
    int x2 = 0;                   // customers at node 2
    int arrive = 0;
    int gone = 0;                 // customers that have left node 2
    int cta = 0, ct1 = 0, ct2 = 0; // next entry of ia, s1, s2
    std::array<float, 40> ar_t {}; // arrival time of the k-th customer at k - 1
    std::array<float, 16> de_t {}; // time the k-th customer left node 2 at k - 1
    float ast = 0.0f;

    Simulation()
    {
        ia.fill(1.0f);
        s1.fill(0.51f);
        const float s1Head[] = {2.1f, 2.0f, 2.0f, 2.0f};
        for (std::size_t i = 0; i < std::size(s1Head); ++i)
            s1[i] = s1Head[i];
        s2.fill(0.43f);
        const float s2Head[] = {1.0f, 2.1f, 3.0f, 3.0f, 3.5f, 3.5f, 0.1f, 0.2f, 0.3f};
        for (std::size_t i = 0; i < std::size(s2Head); ++i)
            s2[i] = s2Head[i];
    }

    // Strict comparisons: on equal times an arrival goes first, then node 1, then node 2.
    // A node without customers has a stale departure time that must never win.
    void chooseEvent()
    {
        e = 0;
        min_et = et[0];
        if (x1 > 0 && min_et > et[1]) {
            e = 1;
            min_et = et[1];
        }
        if (x2 > 0 && min_et > et[2]) {
            e = 2;
            min_et = et[2];
        }
    }

    void arrival()
    {
        x1 += 1;
        et[0] = ia.at(cta) + t;
        cta += 1;
        if (x1 == 1) {
            et[1] = s1.at(ct1) + t;
            ct1 += 1;
        }
        ar_t.at(cta - 1) = t;
        arrive += 1;
    }

    void departNode1()
    {
        x1 -= 1;
        x2 += 1;
        if (x1 > 0) {
            et[1] = s1.at(ct1) + t;
            ct1 += 1;
        }
        if (x2 == 1) {
            et[2] = s2.at(ct2) + t;
            ct2 += 1;
        }
    }

    void departNode2()
    {
        x2 -= 1;
        gone += 1;
        if (x2 > 0) {
            et[2] = s2.at(ct2) + t;
            ct2 += 1;
        }
        de_t.at(gone - 1) = t;
    }

    void printEvent() const
    {
        std::printf("%5.2f    %2d     %2d       %2d       %2d      ", t, e, x1, x2, gone);
        std::printf("(a, %5.2f)", et[0]);
        if (x1 > 0)
            std::printf(" (d1,%5.2f)", et[1]);
        if (x2 > 0)
            std::printf(" (d2,%5.2f)", et[2]);
        std::printf("\n");
    }

    void run()
    {
        et[0] = 1.0f;
        std::printf("CLOCK     E'    NODE 1   NODE 2   GONE    EVENT LIST\n");
        std::printf("---------------------------------------------------------------\n");
        std::printf("%5.2f     INIT  %2d       %2d       %2d\n", t, x1, x2, gone);

        while (gone < customersToFollow) {
            chooseEvent();
            t = et[e];
            switch (e) {
            case 0: arrival(); break;
            case 1: departNode1(); break;
            default: departNode2(); break;
            }
            printEvent();
        }

        for (int k = 0; k < customersToFollow; ++k)
            ast += de_t[k] - ar_t[k];
        ast /= customersToFollow;
        const float throughput = customersToFollow / t;

        std::printf("\n");
        std::printf("The average system time was %5.2f and the throughput was %5.2f.\n", ast, throughput);
    }
};

} // namespace

int main()
{
    Simulation sim;
    sim.run();
    return tavik::console::consolePause();
}
