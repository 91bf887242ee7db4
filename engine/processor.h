#pragma once

// What the processor offers beyond the x86-64 baseline, asked once at run time,
// so that code built for those instructions runs only where they exist; false
// wherever the question cannot be put.
bool ProcessorCountsBits();  // popcnt
bool ProcessorHasSsse3();
bool ProcessorHasSse41();
