// A floating value stored to a local and then to a field, a static or an
// array element, converted to int or long, or compared, and read again at
// once by an operation: the store, conversion or compare leaves the value
// on the operand stack for that read. main prints what they give.
public class StoredTops {
  double weight;
  float ratio;
  static double bias;
  static float scale;

  static double viaField(StoredTops o, double[] v, int i) {
    double w = v[i];
    o.weight = w;
    o.ratio = (float) (w * 0.5);
    return w + o.ratio;
  }

  static double viaStatic(double[] v, int i) {
    double w = v[i];
    bias = w;
    double x = w * 3.0;
    return x - bias;
  }

  static double viaElement(double[] v, double[] out, int i) {
    double w = v[i];
    out[i] = w;
    double y = w - 1.0;
    return y * out[i];
  }

  static float floats(StoredTops o, float[] v, float[] out, int i) {
    float f = v[i];
    o.ratio = f;
    float a = f * 2.0f;
    scale = a;
    float b = a + 1.5f;
    out[i] = b;
    float c = b / 4.0f;
    return a + b + c + o.ratio + scale + out[i];
  }

  static long conversions(double[] v, int i) {
    double w = v[i];
    int k = (int) w;
    long l = (long) w;
    float g = (float) w;
    return k + l + (long) (w * 2.0) + (long) g;
  }

  static int compared(double[] v, float[] fv, int i) {
    double w = v[i];
    int r = w > 1.0 ? 1 : 0;
    float f = fv[i];
    int s = f <= 0.5f ? 2 : 0;
    return r + s + (int) (w * 3.0) + (int) (f - 1.0f);
  }

  static String row(StoredTops o, double[] ds, double[] out, float[] fs, float[] fout, int i) {
    StringBuilder line = new StringBuilder();
    line.append(viaField(o, ds, i)).append(' ').append(o.weight).append(' ').append(o.ratio).append(' ');
    line.append(viaStatic(ds, i)).append(' ').append(bias).append(' ');
    line.append(viaElement(ds, out, i)).append(' ').append(out[i]).append(' ');
    line.append(conversions(ds, i)).append(' ').append(compared(ds, fs, i)).append(' ');
    return line.append(floats(o, fs, fout, i)).append(' ').append(scale).append(' ').append(fout[i]).toString();
  }

  public static void main(String[] args) {
    StoredTops o = new StoredTops();
    double[] ds = {2.0, -0.0, 1e300, Double.NaN, Double.NEGATIVE_INFINITY, -7.25, Double.MIN_VALUE, 0.1};
    float[] fs = {4.0f, -0.0f, Float.MAX_VALUE, Float.NaN, Float.POSITIVE_INFINITY, 1.5f, 1e-40f, 0.1f};
    double[] out = new double[ds.length];
    float[] fout = new float[fs.length];
    for (int round = 0; round < 3; round++)
      for (int i = 0; i < ds.length; i++) System.out.println(row(o, ds, out, fs, fout, i));
  }
}
