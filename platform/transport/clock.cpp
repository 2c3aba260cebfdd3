// Dates and times.
#include <windows.h>

#include <rurov.h>

#include <chrono>
#include <cstdio>

namespace {

namespace calendar = std::chrono;

// Day 0: a Sunday, and earlier than any date that a PxrDate can hold.
constexpr calendar::sys_days kDayZero = calendar::year(-1) / calendar::January / calendar::Sunday[1];

SYSTEMTIME Now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

}  // namespace

void PXR_CALL PxrDateText(char text[PXR_DATE_TEXT_SIZE]) {
    const SYSTEMTIME now = Now();
    std::snprintf(text, PXR_DATE_TEXT_SIZE, "%04u%02u%02u", now.wYear % 10000u, now.wMonth % 100u, now.wDay % 100u);
}

void PXR_CALL PxrTimeText(char text[PXR_TIME_TEXT_SIZE]) {
    const SYSTEMTIME now = Now();
    std::snprintf(text, PXR_TIME_TEXT_SIZE, "%02u:%02u", now.wHour % 100u, now.wMinute % 100u);
}

void PXR_CALL PxrGetTime(PxrTime* time) {
    const SYSTEMTIME now = Now();
    *time = {.minute = LOBYTE(now.wMinute),
             .hour = LOBYTE(now.wHour),
             .hundredths = LOBYTE(now.wMilliseconds / 10),
             .second = LOBYTE(now.wSecond)};
}

void PXR_CALL PxrGetDate(PxrDate* date) {
    const SYSTEMTIME now = Now();
    *date = {.day = LOBYTE(now.wDay), .month = LOBYTE(now.wMonth), .year = now.wYear};
}

uint32_t PXR_CALL PxrDateToDay(const PxrDate* date) {
    // A peer's date may be nonsense. Months and days that are out of range carry over.
    constexpr int kLastYear = 30000;
    const auto january = calendar::year(std::min<int>(date->year, kLastYear)) / calendar::January;
    const calendar::sys_days first = (january + calendar::months(date->month - 1)) / 1;
    return static_cast<uint32_t>((first + calendar::days(date->day - 1) - kDayZero).count());
}

void PXR_CALL PxrDayToDate(uint32_t day, PxrDate* date) {
    const calendar::year_month_day found = kDayZero + calendar::days(day);
    *date = {.day = LOBYTE(unsigned(found.day())),
             .month = LOBYTE(unsigned(found.month())),
             .year = LOWORD(int(found.year()))};
}

uint32_t PXR_CALL PxrTickCount() {
    return GetTickCount();
}

void PXR_CALL PxrSleep(uint32_t milliseconds) {
    Sleep(milliseconds);
}
