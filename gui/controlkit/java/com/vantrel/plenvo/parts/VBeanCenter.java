// The Java side of the bean bridge: the beans of one project, made from the
// bean classes of the archives in the beans directory, described through
// the bean introspector and saved as one XML file a bean.
package com.vantrel.plenvo.parts;

import java.beans.BeanInfo;
import java.beans.EventSetDescriptor;
import java.beans.Introspector;
import java.beans.MethodDescriptor;
import java.beans.PropertyDescriptor;
import java.beans.XMLDecoder;
import java.beans.XMLEncoder;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.jar.Attributes;
import java.util.jar.JarFile;
import java.util.jar.Manifest;

public final class VBeanCenter {
  private static final VBeanCenter center = new VBeanCenter();

  private static final class Bean {
    Object object;
    String jar;
    boolean shown;
  }

  private final Map<Integer, Bean> beans = new TreeMap<>();
  private final List<String> jars = new ArrayList<>();
  private final List<String> beanClasses = new ArrayList<>();
  private final List<String> beanJars = new ArrayList<>();
  private URLClassLoader loader = new URLClassLoader(new URL[0]);
  private String projectDir = "";
  private String projectName = "";

  public static VBeanCenter getBeanCenter() { return center; }

  // Every archive of the directory, in name order; its bean classes are
  // those its manifest marks "Java-Bean: True".
  public void setBeansDir(String dir) throws Exception {
    jars.clear();
    beanClasses.clear();
    beanJars.clear();
    File[] files = new File(dir).listFiles((d, name) -> name.toLowerCase().endsWith(".jar"));
    if (files == null) files = new File[0];
    Arrays.sort(files);
    List<URL> urls = new ArrayList<>();
    for (File f : files) {
      jars.add(f.getPath());
      urls.add(f.toURI().toURL());
      try (JarFile jar = new JarFile(f)) {
        Manifest manifest = jar.getManifest();
        if (manifest == null) continue;
        for (Map.Entry<String, Attributes> e : manifest.getEntries().entrySet()) {
          String entry = e.getKey();
          if (!"true".equalsIgnoreCase(e.getValue().getValue("Java-Bean")) || !entry.endsWith(".class")) continue;
          beanClasses.add(entry.substring(0, entry.length() - 6).replace('/', '.'));
          beanJars.add(f.getPath());
        }
      }
    }
    loader = new URLClassLoader(urls.toArray(new URL[0]), VBeanCenter.class.getClassLoader());
  }

  public void setProjectInfo(String dir, String name) {
    projectDir = dir;
    projectName = name;
  }

  private File projectFolder() { return new File(projectDir, projectName + ".beans"); }

  // A bean restored under the number is kept; else a new bean of the first
  // bean class. -1 when there is no bean class.
  public int createBean(int number) throws Exception {
    if (beans.containsKey(number)) return number;
    if (beanClasses.isEmpty()) return -1;
    Bean bean = new Bean();
    bean.object = Class.forName(beanClasses.get(0), true, loader).getDeclaredConstructor().newInstance();
    bean.jar = beanJars.get(0);
    beans.put(number, bean);
    return number;
  }

  public void deleteBean(int number) {
    beans.remove(number);
    new File(projectFolder(), number + ".xml").delete();
  }

  private Bean bean(int number) {
    Bean bean = beans.get(number);
    if (bean == null) throw new IllegalArgumentException("no bean " + number);
    return bean;
  }

  public void showBean(int number, boolean show) { bean(number).shown = show; }

  // Components take the size; other beans take it when they have a
  // setSize(int, int) of their own. The bean's own failure is the call's.
  public void setBeanSize(int number, int width, int height) throws Throwable {
    Object object = bean(number).object;
    try {
      Method m = object.getClass().getMethod("setSize", int.class, int.class);
      m.invoke(object, width, height);
    } catch (NoSuchMethodException e) {
      // a bean without a size
    } catch (InvocationTargetException e) {
      throw e.getCause();
    }
  }

  public void saveProject() throws Exception {
    File folder = projectFolder();
    if (!folder.isDirectory() && !folder.mkdirs()) throw new java.io.IOException("cannot make " + folder);
    Thread.currentThread().setContextClassLoader(loader);
    for (Map.Entry<Integer, Bean> e : beans.entrySet()) {
      File file = new File(folder, e.getKey() + ".xml");
      File temp = new File(folder, e.getKey() + ".xml.new");
      try (XMLEncoder out = new XMLEncoder(new FileOutputStream(temp))) {
        out.writeObject(e.getValue().jar);
        out.writeObject(e.getValue().object);
      }
      if (!temp.renameTo(file)) throw new java.io.IOException("cannot replace " + file);
    }
  }

  public void restoreProject() throws Exception {
    beans.clear();
    File[] files = projectFolder().listFiles((d, name) -> name.endsWith(".xml"));
    if (files == null) return;
    for (File f : files) {
      try (XMLDecoder in = new XMLDecoder(new FileInputStream(f), null, null, loader)) {
        Bean bean = new Bean();
        bean.jar = (String) in.readObject();
        bean.object = in.readObject();
        beans.put(Integer.parseInt(f.getName().replace(".xml", "")), bean);
      }
    }
  }

  public void closeProject() { beans.clear(); }

  private BeanInfo info(int number) throws Exception {
    return Introspector.getBeanInfo(bean(number).object.getClass(), Object.class);
  }

  private static String lines(List<String> names) { return String.join("\n", names); }

  public String getBeanPropertyNames(int number) throws Exception {
    List<String> names = new ArrayList<>();
    for (PropertyDescriptor p : info(number).getPropertyDescriptors())
      if (p.getWriteMethod() != null) names.add(p.getName());
    return lines(names);
  }

  public String getBeanMethodNames(int number) throws Exception {
    List<String> names = new ArrayList<>();
    for (MethodDescriptor m : info(number).getMethodDescriptors()) names.add(m.getName());
    names.sort(null);
    return lines(names);
  }

  public String getBeanEventNames(int number) throws Exception {
    List<String> names = new ArrayList<>();
    for (EventSetDescriptor e : info(number).getEventSetDescriptors()) names.add(e.getName());
    return lines(names);
  }

  private static int count(String names) { return names.isEmpty() ? 0 : names.split("\n", -1).length; }

  public int getBeanPropertyCount(int number) throws Exception { return count(getBeanPropertyNames(number)); }
  public int getBeanMethodCount(int number) throws Exception { return count(getBeanMethodNames(number)); }
  public int getBeanEventCount(int number) throws Exception { return count(getBeanEventNames(number)); }
  public String getJarList() { return lines(jars); }
  public String getJarname(int number) { return bean(number).jar; }
  public int getNumberOfBeans() { return beans.size(); }
}
