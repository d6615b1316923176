#!/usr/bin/env python3
"""Times pandas.DataFrame.to_csv on the table the export benchmark writes.

Arguments: values file (float64, record by record), seconds file (int64 local
civil time as seconds since 1970), records, series, separator, decimal sign,
output file. Prints the seconds to_csv took (building the frame is not timed).
"""
import sys
import time

import numpy as np
import pandas as pd


def main():
    werte, sekunden, n, s, sep, dezimal, ziel = sys.argv[1:8]
    n, s = int(n), int(s)
    y = np.fromfile(werte, dtype="<f8").reshape(n, s)
    t = np.fromfile(sekunden, dtype="<i8")
    spalten = {"No": np.arange(1, n + 1), "Date": pd.to_datetime(t, unit="s")}
    for k in range(s):
        spalten["S%d" % (k + 1)] = y[:, k]
    df = pd.DataFrame(spalten)
    t0 = time.perf_counter()
    df.to_csv(ziel, sep=sep, decimal=dezimal, index=False, date_format="%Y-%m-%d %H:%M:%S")
    print("%.6f" % (time.perf_counter() - t0))


if __name__ == "__main__":
    main()
