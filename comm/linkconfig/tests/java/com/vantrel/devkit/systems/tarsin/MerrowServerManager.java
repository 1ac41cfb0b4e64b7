package com.vantrel.devkit.systems.tarsin;

// The server manager's native methods, as the manager declares them.
public class MerrowServerManager {
  static { System.loadLibrary("linkconfig"); }

  public native int zolRegisterServer(String server, String host, String user, String password, int flags);
  public native int zolDeregisterServer(String server);
}
