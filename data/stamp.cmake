string(TIMESTAMP _now "%Y%m%d%H%M%S" UTC)
file(WRITE ${OUT} "${VERSION}-${_now}\n")
