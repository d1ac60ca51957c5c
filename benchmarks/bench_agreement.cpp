// SPDX-License-Identifier: MIT
// The agreement of two observers' records of a long session: both files read
// and every figure computed, against a pass that reads both files' rows alone.
// Prints rows of the table that ./bench shows; asserts nothing.
#include "benchtable.h"

#include "files/agreementfile.h"
#include "recording/recordrow.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace pavlune;

namespace {

// Each bout gives two rows, a press and a release, so kRows / 2 bouts give each observer's file
// kRows rows.
constexpr int kRows = 100000;
constexpr std::int64_t kSessionStart = 8 * 3600 * 100; // 08:00:00.00
// Ten hours in hundredths of a second: 3,600,000, the unit all moments here use.
constexpr std::int64_t kSessionLength = 10 * 3600 * 100;
constexpr int kKeys = 8;
constexpr int kRounds = 15;

// One hold of one key, from press to release, in hundredths of a second of the day.
struct Bout
{
    int keyIndex = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// kRows / 2 bouts of kKeys keys spread over ten hours, holds of 0.1 to 2 s,
// different keys overlapping, a key never overlapping itself.
std::vector<Bout> firstObserver(std::mt19937 &random)
{
    const int bouts = kRows / 2;
    // With 50,000 bouts over 3,600,000 hundredths the gap is 72, so steps run from 18 to 125,
    // about 72 on average, and the bouts end near the session's end.
    const std::int64_t gap = kSessionLength / bouts;
    std::vector<std::int64_t> keyFree(kKeys, 0);
    std::vector<Bout> result;
    std::int64_t at = kSessionStart;
    std::uniform_int_distribution<std::int64_t> step(gap / 4, gap * 7 / 4 - 1);
    std::uniform_int_distribution<std::int64_t> hold(10, 200);
    std::uniform_int_distribution<int> key(0, kKeys - 1);
    for (int index = 0; index < bouts; ++index) {
        at += step(random);
        const int keyIndex = key(random);
        // keyFree holds when the key's last hold ended; a start one hundredth later keeps a key
        // from overlapping itself, as when a hold of 200 follows a step of 18.
        const std::int64_t start = std::max(at, keyFree[std::size_t(keyIndex)] + 1);
        // Holds of 10 to 200 hundredths, 0.1 to 2 s.
        const std::int64_t end = start + hold(random);
        keyFree[std::size_t(keyIndex)] = end;
        result.push_back({keyIndex, start, end});
    }
    return result;
}

// The same session as a second observer codes it: each bout a little early or
// late, now and then one coded with another key.
std::vector<Bout> secondObserver(const std::vector<Bout> &first, std::mt19937 &random)
{
    // Each edge is moved by up to 0.3 s either way.
    std::uniform_int_distribution<std::int64_t> jitter(-30, 30);
    std::uniform_int_distribution<int> chance(0, 99);
    std::uniform_int_distribution<int> key(0, kKeys - 1);
    std::vector<std::int64_t> keyFree(kKeys, 0);
    std::vector<Bout> result;
    for (const Bout &bout : first) {
        // About 3 bouts in 100 take a key drawn at random, which can still be the first observer's
        // key.
        const int keyIndex = chance(random) < 3 ? key(random) : bout.keyIndex;
        const std::int64_t start =
            std::max(bout.start + jitter(random), keyFree[std::size_t(keyIndex)] + 1);
        // When the jitter would put the end before the start, the hold still lasts at least one
        // hundredth.
        const std::int64_t end = std::max(start + 1, bout.end + jitter(random));
        keyFree[std::size_t(keyIndex)] = end;
        result.push_back({keyIndex, start, end});
    }
    return result;
}

// The record file "Save Record" writes for the bouts.
QByteArray recordFile(const std::vector<Bout> &bouts)
{
    // A press or a release; the hold is filled only for releases, whose rows carry it as the time
    // difference.
    struct Edge
    {
        std::int64_t moment;
        int keyIndex;
        bool on;
        std::int64_t hold;
    };
    std::vector<Edge> edges;
    for (const Bout &bout : bouts) {
        edges.push_back({bout.start, bout.keyIndex, true, 0});
        edges.push_back({bout.end, bout.keyIndex, false, bout.end - bout.start});
    }
    // The stable sort keeps edges at the same moment in the order the bouts were made, so the file
    // stays the same from run to run.
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge &a, const Edge &b) { return a.moment < b.moment; });
    std::string bytes(RecordRow::kHeader);
    bytes += "\r\n";
    for (const Edge &edge : edges) {
        const std::string stamp = clockText(edge.moment, ClockDetail::Hundredths);
        RecordRow row;
        row.keyIndex = edge.keyIndex;
        row.stamp = stamp;
        row.on = edge.on;
        if (!edge.on)
            row.timeDiff = edge.hold;
        row.action = "Looks at doors";
        bytes += row.text();
        bytes += "\r\n";
    }
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// True only when the file opens and every byte is written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main()
{
    QTemporaryDir folder;
    // A fixed seed writes the same records each run; the second observer draws from the same
    // generator after the first, so its record repeats too.
    std::mt19937 random(22);
    const std::vector<Bout> first = firstObserver(random);
    const QString firstPath = folder.filePath("first.txt");
    const QString secondPath = folder.filePath("second.txt");
    if (!folder.isValid() || !writeFile(firstPath, recordFile(first)) ||
        !writeFile(secondPath, recordFile(secondObserver(first, random)))) {
        std::fprintf(stderr, "Could not write the records in a temporary folder.\n");
        return 1;
    }

    AgreementSettings settings;
    // The other settings keep AgreementSettings' defaults.
    settings.unit = 10; // 0.1 s
    const TimeForm form;
    std::vector<double> agreementTimes;
    std::vector<double> readTimes;
    std::size_t rowsRead = 0;
    std::int64_t units = 0;
    std::optional<double> kappa;
    // In turn, so that both see the same machine and the same file cache, and
    // each goes first in every other round.
    const auto timeRead = [&] {
        const auto start = bench::Clock::now();
        const AgreementRecord firstRead = readAgreementRecord(firstPath, form);
        const AgreementRecord secondRead = readAgreementRecord(secondPath, form);
        readTimes.push_back(bench::secondsSince(start));
        rowsRead = firstRead.rows.size() + secondRead.rows.size();
    };
    // The same two reads as timeRead, plus the computation, so the ratio of the two is what the
    // figures add to reading.
    const auto timeAgreement = [&] {
        const auto start = bench::Clock::now();
        const AgreementRecord firstRead = readAgreementRecord(firstPath, form);
        const AgreementRecord secondRead = readAgreementRecord(secondPath, form);
        const AgreementResult result = computeAgreement(firstRead.rows, secondRead.rows, settings);
        agreementTimes.push_back(bench::secondsSince(start));
        units = result.units;
        kappa = result.kappa;
    };
    // With 15 rounds the read goes first in 8 and the agreement in 7.
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) {
            timeRead();
            timeAgreement();
        } else {
            timeAgreement();
            timeRead();
        }
    }
    // Medians of 15 samples each, so a single slow round does not move the figures.
    const double agreement = bench::median(agreementTimes);
    const double read = bench::median(readTimes);
    // For example 0.30 s against 0.24 s gives 1.25, within the 1.50 bound the row reports.
    const double ratio = agreement / read;
    bench::row("Agreement of two records of 100,000 rows each over 10 hours, unit 0.1 s",
               bench::duration(agreement), bench::duration(read), bench::ratioText(ratio),
               "<= 1.50x", ratio <= 1.50);
    // Units and kappa come from the last agreement round; an empty kappa is printed as undefined.
    bench::note(
        "Agreement: both record files read and every figure computed (" + std::to_string(units) +
        " units, kappa " + (kappa ? std::to_string(*kappa) : std::string("undefined")) +
        "); its floor reads the same " + std::to_string(rowsRead) +
        " rows of both files into moments, as the agreement does first. Median of " +
        std::to_string(kRounds) + " rounds, each figure in turn, each first in every other round.");
    // Ends with 0 whatever the ratio; the row only shows whether the bound was met.
    return 0;
}
