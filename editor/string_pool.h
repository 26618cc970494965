#pragma once

// The editor's process-wide pool of immutable texts. Equal texts interned anywhere give the same
// pointer, so pooled texts compare by address and stay valid until the process ends.
// GUI thread only: the pool has no lock.

// Creates the pool with 512 buckets. The start-up calls it once; later calls change nothing.
void InitStringPool();

// The pooled copy of a NUL-terminated text (bytes taken as they are). Never fails; never frees.
const char* InternString(const char* text);

// The pool's current number of buckets (0 before the pool exists).
int StringPoolBucketCount();
